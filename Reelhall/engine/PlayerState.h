#pragma once

// What the engine reports through QVlcPlayer::stateChanged(int). The signal
// carries the number; everything that compares it uses these names.
enum class PlayerState : int
{
    Idle = 0,    // nothing plays (also after an error)
    Opening = 1, // a media is being opened
    Playing = 2, // libVLC reports that playback runs
    Paused = 3,
    Started = 4, // first position after an open
    Ended = 5,   // at the end; repeated while the engine stays there
};

constexpr int toInt(PlayerState state)
{
    return static_cast<int>(state);
}
