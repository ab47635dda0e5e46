<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>AdjustDialog</name>
    <message>
        <source>Effects</source>
        <translation>Effects</translation>
    </message>
    <message>
        <source>Hue</source>
        <translation>Hue</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Brightness</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>Contrast</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>Saturation</translation>
    </message>
    <message>
        <source>Gamma</source>
        <translation>Gamma</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>Audio_Channel_Choice</name>
    <message>
        <source>Stereo</source>
        <translation>Stereo</translation>
    </message>
    <message>
        <source>Reverse stereo</source>
        <translation>Reverse stereo</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>Dolby Surround</source>
        <translation>Dolby Surround</translation>
    </message>
    <message>
        <source>Headphones</source>
        <translation>Headphones</translation>
    </message>
    <message>
        <source>Mono</source>
        <translation>Mono</translation>
    </message>
</context>
<context>
    <name>DlgOpenDisc</name>
    <message>
        <source>Open Disc</source>
        <translation>Open Disc</translation>
    </message>
    <message>
        <source>Select a Blu-ray/DVD disc:</source>
        <translation>Select a Blu-ray/DVD disc:</translation>
    </message>
    <message>
        <source>Discs</source>
        <translation>Discs</translation>
    </message>
    <message>
        <source>Open Folder...</source>
        <translation>Open Folder...</translation>
    </message>
    <message>
        <source>Disc %1</source>
        <translation>Disc %1</translation>
    </message>
    <message>
        <source>Invalid Blu-ray file.</source>
        <translation>Invalid Blu-ray file.</translation>
    </message>
</context>
<context>
    <name>DlgOpenNetStream</name>
    <message>
        <source>Please enter a web URL:</source>
        <translation>Please enter a web URL:</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Play</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Open Network Stream</source>
        <translation>Open Network Stream</translation>
    </message>
</context>
<context>
    <name>FaultBox</name>
    <message>
        <source>Application Fault !!</source>
        <translation>Application Fault !!</translation>
    </message>
</context>
<context>
    <name>FfAddFileProcessingDlg</name>
    <message>
        <source>Loading</source>
        <translation>Loading</translation>
    </message>
    <message>
        <source>Loading disc. Please wait...</source>
        <translation>Loading disc. Please wait...</translation>
    </message>
</context>
<context>
    <name>FormControlPanel</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Navigational slider</source>
        <translation>Navigational slider</translation>
    </message>
    <message>
        <source>Playing:</source>
        <translation>Playing:</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>Click to enter menu and choose the content you want to play.</source>
        <translation>Click to enter menu and choose the content you want to play.</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Previous</translation>
    </message>
    <message>
        <source>Backward</source>
        <translation>Backward</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Play</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Forward</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>Snapshot</source>
        <translation>Snapshot</translation>
    </message>
    <message>
        <source>Open snapshot folder</source>
        <translation>Open snapshot folder</translation>
    </message>
    <message>
        <source>Eject Disc</source>
        <translation>Eject Disc</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Mute</translation>
    </message>
    <message>
        <source>Mute off</source>
        <translation>Mute off</translation>
    </message>
    <message>
        <source>Adjust volume</source>
        <translation>Adjust volume</translation>
    </message>
    <message>
        <source>Full screen</source>
        <translation>Full screen</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Restore</translation>
    </message>
</context>
<context>
    <name>FrmWaiting</name>
    <message>
        <source>Frame</source>
        <translation>Frame</translation>
    </message>
    <message>
        <source>Loading, please wait...</source>
        <translation>Loading, please wait...</translation>
    </message>
</context>
<context>
    <name>LogOutputDlg</name>
    <message>
        <source>Output log file</source>
        <translation>Output log file</translation>
    </message>
    <message>
        <source> In order to solve the problem, we need to collect some log files and disc information while using the program. But turning on the function may affect the disc analyzing and playback. So if need to collect, please turn it on.</source>
        <translation> In order to solve the problem, we need to collect some log files and disc information while using the program. But turning on the function may affect the disc analyzing and playback. So if need to collect, please turn it on.</translation>
    </message>
    <message>
        <source>Turn Off</source>
        <translation>Turn Off</translation>
    </message>
    <message>
        <source>Turn On</source>
        <translation>Turn On</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Open File</source>
        <translation>Open File</translation>
    </message>
    <message>
        <source>Open Disc</source>
        <translation>Open Disc</translation>
    </message>
    <message>
        <source>Navigational slider</source>
        <translation>Navigational slider</translation>
    </message>
    <message>
        <source>Playing:</source>
        <translation>Playing:</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>Click to enter menu and choose the content you want to play.</source>
        <translation>Click to enter menu and choose the content you want to play.</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>Playlist</source>
        <translation>Playlist</translation>
    </message>
    <message>
        <source>Order</source>
        <translation>Order</translation>
    </message>
    <message>
        <source>Random</source>
        <translation>Random</translation>
    </message>
    <message>
        <source>Single</source>
        <translation>Single</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Previous</translation>
    </message>
    <message>
        <source>Backward</source>
        <translation>Backward</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Play</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Forward</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>Snapshot</source>
        <translation>Snapshot</translation>
    </message>
    <message>
        <source>Open snapshot folder</source>
        <translation>Open snapshot folder</translation>
    </message>
    <message>
        <source>Eject Disc</source>
        <translation>Eject Disc</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Mute</translation>
    </message>
    <message>
        <source>Mute off</source>
        <translation>Mute off</translation>
    </message>
    <message>
        <source>Adjust volume</source>
        <translation>Adjust volume</translation>
    </message>
    <message>
        <source>Full screen</source>
        <translation>Full screen</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>File</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Open Recent File</source>
        <translation>Open Recent File</translation>
    </message>
    <message>
        <source>Controls</source>
        <translation>Controls</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>Chapter</source>
        <translation>Chapter</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>Audio Track</source>
        <translation>Audio Track</translation>
    </message>
    <message>
        <source>Stereo Mode</source>
        <translation>Stereo Mode</translation>
    </message>
    <message>
        <source>Audio Device</source>
        <translation>Audio Device</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>Video</translation>
    </message>
    <message>
        <source>Video Track</source>
        <translation>Video Track</translation>
    </message>
    <message>
        <source>Subtitle Track</source>
        <translation>Subtitle Track</translation>
    </message>
    <message>
        <source>Aspect Ratio</source>
        <translation>Aspect Ratio</translation>
    </message>
    <message>
        <source>Crop</source>
        <translation>Crop</translation>
    </message>
    <message>
        <source>Deinterlace</source>
        <translation>Deinterlace</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>Tools</translation>
    </message>
    <message>
        <source>&amp;Open File...</source>
        <translation>&amp;Open File...</translation>
    </message>
    <message>
        <source>Open File...</source>
        <translation>Open File...</translation>
    </message>
    <message>
        <source>Open Disc...</source>
        <translation>Open Disc...</translation>
    </message>
    <message>
        <source>Open Network Stream</source>
        <translation>Open Network Stream</translation>
    </message>
    <message>
        <source>Play/Pause</source>
        <translation>Play/Pause</translation>
    </message>
    <message>
        <source>Space</source>
        <translation>Space</translation>
    </message>
    <message>
        <source>Ctrl+S</source>
        <translation>Ctrl+S</translation>
    </message>
    <message>
        <source>&amp;Preferences</source>
        <translation>&amp;Preferences</translation>
    </message>
    <message>
        <source>Full Screen/Restore</source>
        <translation>Full Screen/Restore</translation>
    </message>
    <message>
        <source>Alt+Return</source>
        <translation>Alt+Return</translation>
    </message>
    <message>
        <source>Full Screen</source>
        <translation>Full Screen</translation>
    </message>
    <message>
        <source>PlayOrPauKey</source>
        <translation>PlayOrPauKey</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>Volume Up</source>
        <translation>Volume Up</translation>
    </message>
    <message>
        <source>Volume Down</source>
        <translation>Volume Down</translation>
    </message>
    <message>
        <source>Mute off/Mute</source>
        <translation>Mute off/Mute</translation>
    </message>
    <message>
        <source>Effects</source>
        <translation>Effects</translation>
    </message>
    <message>
        <source>Log Output</source>
        <translation>Log Output</translation>
    </message>
    <message>
        <source>Show Playlist</source>
        <translation>Show Playlist</translation>
    </message>
    <message>
        <source>Hide Playlist</source>
        <translation>Hide Playlist</translation>
    </message>
    <message>
        <source>Previous Title</source>
        <translation>Previous Title</translation>
    </message>
    <message>
        <source>Next Title</source>
        <translation>Next Title</translation>
    </message>
    <message>
        <source>Previous Chapter</source>
        <translation>Previous Chapter</translation>
    </message>
    <message>
        <source>Next Chapter</source>
        <translation>Next Chapter</translation>
    </message>
    <message>
        <source>Half Size</source>
        <translation>Half Size</translation>
    </message>
    <message>
        <source>Normal Size</source>
        <translation>Normal Size</translation>
    </message>
    <message>
        <source>Double Size</source>
        <translation>Double Size</translation>
    </message>
    <message>
        <source>Fit to Screen</source>
        <translation>Fit to Screen</translation>
    </message>
    <message>
        <source>Stereo</source>
        <translation>Stereo</translation>
    </message>
    <message>
        <source>Reverse Stereo</source>
        <translation>Reverse Stereo</translation>
    </message>
    <message>
        <source>Dolbys</source>
        <translation>Dolbys</translation>
    </message>
    <message>
        <source>5.1</source>
        <translation>5.1</translation>
    </message>
    <message>
        <source>2 Front 2 Rear</source>
        <translation>2 Front 2 Rear</translation>
    </message>
    <message>
        <source>Mono</source>
        <translation>Mono</translation>
    </message>
    <message>
        <source>A/52 over S/PDIF</source>
        <translation>A/52 over S/PDIF</translation>
    </message>
    <message>
        <source>Disable</source>
        <translation>Disable</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Discard</translation>
    </message>
    <message>
        <source>Blend</source>
        <translation>Blend</translation>
    </message>
    <message>
        <source>Mean</source>
        <translation>Mean</translation>
    </message>
    <message>
        <source>Bob</source>
        <translation>Bob</translation>
    </message>
    <message>
        <source>Linear</source>
        <translation>Linear</translation>
    </message>
    <message>
        <source>X</source>
        <translation>X</translation>
    </message>
    <message>
        <source>Yadif</source>
        <translation>Yadif</translation>
    </message>
    <message>
        <source>Yadif (2X)</source>
        <translation>Yadif (2X)</translation>
    </message>
    <message>
        <source>Phosphor</source>
        <translation>Phosphor</translation>
    </message>
    <message>
        <source>Film NTSC (IVTC)</source>
        <translation>Film NTSC (IVTC)</translation>
    </message>
    <message>
        <source>On</source>
        <translation>On</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatic</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>16:10</source>
        <translation>16:10</translation>
    </message>
    <message>
        <source>16:9</source>
        <translation>16:9</translation>
    </message>
    <message>
        <source>4:3</source>
        <translation>4:3</translation>
    </message>
    <message>
        <source>1.85:1</source>
        <translation>1.85:1</translation>
    </message>
    <message>
        <source>2.21:1</source>
        <translation>2.21:1</translation>
    </message>
    <message>
        <source>2.35:1</source>
        <translation>2.35:1</translation>
    </message>
    <message>
        <source>2.39:1</source>
        <translation>2.39:1</translation>
    </message>
    <message>
        <source>5:3</source>
        <translation>5:3</translation>
    </message>
    <message>
        <source>5:4</source>
        <translation>5:4</translation>
    </message>
    <message>
        <source>1:1</source>
        <translation>1:1</translation>
    </message>
    <message>
        <source>Space</source>
        <comment>shortcut</comment>
        <translation>Space</translation>
    </message>
    <message>
        <source>Ctrl+S</source>
        <comment>shortcut</comment>
        <translation>Ctrl+S</translation>
    </message>
    <message>
        <source>Alt+Return</source>
        <comment>shortcut</comment>
        <translation>Alt+Return</translation>
    </message>
    <message>
        <source>Right</source>
        <comment>shortcut</comment>
        <translation>Right</translation>
    </message>
    <message>
        <source>Left</source>
        <comment>shortcut</comment>
        <translation>Left</translation>
    </message>
    <message>
        <source>Up</source>
        <comment>shortcut</comment>
        <translation>Up</translation>
    </message>
    <message>
        <source>Down</source>
        <comment>shortcut</comment>
        <translation>Down</translation>
    </message>
    <message>
        <source>Media Files</source>
        <translation>Media Files</translation>
    </message>
    <message>
        <source>All Files</source>
        <translation>All Files</translation>
    </message>
    <message>
        <source>Playing media</source>
        <translation>Playing media</translation>
    </message>
    <message>
        <source>Invalid Blu-ray file.</source>
        <translation>Invalid Blu-ray file.</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>File loading failed.</source>
        <translation>File loading failed.</translation>
    </message>
    <message>
        <source>Ctrl+O</source>
        <comment>shortcut</comment>
        <translation>Ctrl+O</translation>
    </message>
    <message>
        <source>Ctrl+N</source>
        <comment>shortcut</comment>
        <translation>Ctrl+N</translation>
    </message>
    <message>
        <source>Add Subtitle</source>
        <translation>Add Subtitle</translation>
    </message>
    <message>
        <source>Track</source>
        <translation>Track</translation>
    </message>
    <message>
        <source>Select Subtitle</source>
        <translation>Select Subtitle</translation>
    </message>
    <message>
        <source>Subtitle Files</source>
        <translation>Subtitle Files</translation>
    </message>
    <message>
        <source>Select Audio</source>
        <translation>Select Audio</translation>
    </message>
    <message>
        <source>Audio Files</source>
        <translation>Audio Files</translation>
    </message>
    <message>
        <source>Add Audio</source>
        <translation>Add Audio</translation>
    </message>
    <message>
        <source>Output log folder</source>
        <translation>Output log folder</translation>
    </message>
    <message>
        <source>Open Folder</source>
        <translation>Open Folder</translation>
    </message>
    <message>
        <source>Back 5 Seconds</source>
        <translation>Back 5 Seconds</translation>
    </message>
    <message>
        <source>Forward 5 Seconds</source>
        <translation>Forward 5 Seconds</translation>
    </message>
    <message>
        <source>Back 1 Minute</source>
        <translation>Back 1 Minute</translation>
    </message>
    <message>
        <source>Forward 1 Minute</source>
        <translation>Forward 1 Minute</translation>
    </message>
    <message>
        <source>Go to Start</source>
        <translation>Go to Start</translation>
    </message>
    <message>
        <source>Go to End</source>
        <translation>Go to End</translation>
    </message>
    <message>
        <source>Next Frame (While Paused)</source>
        <translation>Next Frame (While Paused)</translation>
    </message>
    <message>
        <source>Slower</source>
        <translation>Slower</translation>
    </message>
    <message>
        <source>Faster</source>
        <translation>Faster</translation>
    </message>
    <message>
        <source>Normal Speed</source>
        <translation>Normal Speed</translation>
    </message>
    <message>
        <source>Leave Full Screen</source>
        <translation>Leave Full Screen</translation>
    </message>
    <message>
        <source>Open Folder...</source>
        <translation>Open Folder...</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Keyboard Shortcuts</source>
        <translation>Keyboard Shortcuts</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Action</translation>
    </message>
    <message>
        <source>Keys</source>
        <translation>Keys</translation>
    </message>
    <message>
        <source>Blu-ray Drive error, please eject your disc and reload it.</source>
        <translation>Blu-ray Drive error, please eject your disc and reload it.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be created, Please select another folder.</source>
        <translation>&quot;%1&quot; cannot be created, Please select another folder.</translation>
    </message>
</context>
<context>
    <name>MainWindowBase</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Please close the program after loading.</source>
        <translation>Please close the program after loading.</translation>
    </message>
</context>
<context>
    <name>NyFileUtils</name>
    <message>
        <source>Audio CD</source>
        <translation>Audio CD</translation>
    </message>
</context>
<context>
    <name>NyMainWindowBase</name>
    <message>
        <source>Help</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>About %1</source>
        <translation>About %1</translation>
    </message>
    <message>
        <source>Version %1 (%2)</source>
        <translation>Version %1 (%2)</translation>
    </message>
</context>
<context>
    <name>NySingleInstance</name>
    <message>
        <source>The player cannot start: &quot;%1&quot; is in the way of its single-instance lock. Remove it and start the player again.</source>
        <translation>The player cannot start: &quot;%1&quot; is in the way of its single-instance lock. Remove it and start the player again.</translation>
    </message>
</context>
<context>
    <name>PlayListFrame</name>
    <message>
        <source>Playlist</source>
        <translation>Playlist</translation>
    </message>
    <message>
        <source>Add Files...</source>
        <translation>Add Files...</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Clear Playlist</source>
        <translation>Clear Playlist</translation>
    </message>
    <message>
        <source>Open Disc...</source>
        <translation>Open Disc...</translation>
    </message>
    <message>
        <source>Stop Disc</source>
        <translation>Stop Disc</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Play</translation>
    </message>
    <message>
        <source>Media Files</source>
        <translation>Media Files</translation>
    </message>
    <message>
        <source>All Files</source>
        <translation>All Files</translation>
    </message>
    <message>
        <source>Add Files</source>
        <translation>Add Files</translation>
    </message>
</context>
<context>
    <name>PlayListModelManage</name>
    <message>
        <source>Title %1</source>
        <translation>Title %1</translation>
    </message>
    <message>
        <source>Chapter %1</source>
        <translation>Chapter %1</translation>
    </message>
</context>
<context>
    <name>PreferencesDialog</name>
    <message>
        <source>Preferences</source>
        <translation>Preferences</translation>
    </message>
    <message>
        <source>Snapshot</source>
        <translation>Snapshot</translation>
    </message>
    <message>
        <source>Snapshot Folder:</source>
        <translation>Snapshot Folder:</translation>
    </message>
    <message>
        <source>Snapshot Folder</source>
        <translation>Snapshot Folder</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>Browse</translation>
    </message>
    <message>
        <source>Browse for the snapshot folder</source>
        <translation>Browse for the snapshot folder</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Open the snapshot folder</source>
        <translation>Open the snapshot folder</translation>
    </message>
    <message>
        <source>Snapshot Format:</source>
        <translation>Snapshot Format:</translation>
    </message>
    <message>
        <source>Snapshot Format</source>
        <translation>Snapshot Format</translation>
    </message>
    <message>
        <source>Shortcut Key: Alt + S</source>
        <translation>Shortcut Key: Alt + S</translation>
    </message>
    <message>
        <source>Play Settings</source>
        <translation>Play Settings</translation>
    </message>
    <message>
        <source>Hardware-accelerated decoding:</source>
        <translation>Hardware-accelerated decoding:</translation>
    </message>
    <message>
        <source>Hardware-accelerated decoding</source>
        <translation>Hardware-accelerated decoding</translation>
    </message>
    <message>
        <source>HDMI/SPDIF audio passthrough:</source>
        <translation>HDMI/SPDIF audio passthrough:</translation>
    </message>
    <message>
        <source>HDMI/SPDIF audio passthrough</source>
        <translation>HDMI/SPDIF audio passthrough</translation>
    </message>
    <message>
        <source>File caching(ms):</source>
        <translation>File caching(ms):</translation>
    </message>
    <message>
        <source>File caching(ms)</source>
        <translation>File caching(ms)</translation>
    </message>
    <message>
        <source>Update Settings</source>
        <translation>Update Settings</translation>
    </message>
    <message>
        <source>Check for Updates Automatically</source>
        <translation>Check for Updates Automatically</translation>
    </message>
    <message>
        <source>Update automatically while exiting program</source>
        <translation>Update automatically while exiting program</translation>
    </message>
    <message>
        <source>Others</source>
        <translation>Others</translation>
    </message>
    <message>
        <source>The program will play the DVD or Blu-ray disc automatically while DVD or Blu-ray disc is inserted.</source>
        <translation>The program will play the DVD or Blu-ray disc automatically while DVD or Blu-ray disc is inserted.</translation>
    </message>
    <message>
        <source>Play inserted discs automatically</source>
        <translation>Play inserted discs automatically</translation>
    </message>
    <message>
        <source>Language:</source>
        <translation>Language:</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be removed.</source>
        <translation>&quot;%1&quot; could not be removed.</translation>
    </message>
    <message>
        <source>Discs cannot be played automatically: &quot;%1&quot; could not be written.</source>
        <translation>Discs cannot be played automatically: &quot;%1&quot; could not be written.</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatic</translation>
    </message>
    <message>
        <source>VA-API Video Acceleration</source>
        <translation>VA-API Video Acceleration</translation>
    </message>
    <message>
        <source>VDPAU Video Acceleration</source>
        <translation>VDPAU Video Acceleration</translation>
    </message>
    <message>
        <source>Disable</source>
        <translation>Disable</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>Disabled</translation>
    </message>
    <message>
        <source>Enabled (AC3/DTS only)</source>
        <translation>Enabled (AC3/DTS only)</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>Enabled</translation>
    </message>
    <message>
        <source>System</source>
        <translation>System</translation>
    </message>
    <message>
        <source>You have changed some settings. Do you want to save the changes before exiting?</source>
        <translation>You have changed some settings. Do you want to save the changes before exiting?</translation>
    </message>
    <message>
        <source>Select Snapshot Folder</source>
        <translation>Select Snapshot Folder</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not writable, Please select another one.</source>
        <translation>&quot;%1&quot; is not writable, Please select another one.</translation>
    </message>
</context>
<context>
    <name>QBluRayMenu</name>
    <message>
        <source>Disc menu</source>
        <translation>Disc menu</translation>
    </message>
    <message>
        <source>Disc menu choices</source>
        <translation>Disc menu choices</translation>
    </message>
    <message>
        <source>Play Movie</source>
        <translation>Play Movie</translation>
    </message>
    <message>
        <source>Chapter</source>
        <translation>Chapter</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>Subtitle</source>
        <translation>Subtitle</translation>
    </message>
    <message>
        <source>Other Titles</source>
        <translation>Other Titles</translation>
    </message>
</context>
<context>
    <name>QVlcPlayer</name>
    <message>
        <source>There is no picture to take a snapshot of.</source>
        <translation>There is no picture to take a snapshot of.</translation>
    </message>
    <message>
        <source>The snapshot folder &quot;%1&quot; does not exist.</source>
        <translation>The snapshot folder &quot;%1&quot; does not exist.</translation>
    </message>
    <message>
        <source>Snapshots cannot be saved as %1.</source>
        <translation>Snapshots cannot be saved as %1.</translation>
    </message>
    <message>
        <source>The snapshot could not be saved in &quot;%1&quot;.</source>
        <translation>The snapshot could not be saved in &quot;%1&quot;.</translation>
    </message>
</context>
<context>
    <name>Reelhall_Main</name>
    <message>
        <source>Loading language...</source>
        <translation>Loading language...</translation>
    </message>
    <message>
        <source>Version:</source>
        <translation>Version:</translation>
    </message>
    <message>
        <source>Framework initializing...</source>
        <translation>Framework initializing...</translation>
    </message>
    <message>
        <source>Loading skin...</source>
        <translation>Loading skin...</translation>
    </message>
    <message>
        <source>Preparing main window...</source>
        <translation>Preparing main window...</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>Loading...</translation>
    </message>
</context>
<context>
    <name>SaveFailureNotice</name>
    <message>
        <source>Your settings, recent files and resume points could not be saved: the disk is full or cannot be written. Until they can be, they are kept for this session only.</source>
        <translation>Your settings, recent files and resume points could not be saved: the disk is full or cannot be written. Until they can be, they are kept for this session only.</translation>
    </message>
</context>
</TS>
