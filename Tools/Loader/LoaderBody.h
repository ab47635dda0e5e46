#pragma once

// Creates the application, loads the player library beside the executable,
// runs its entry point and turns its result into the process exit code.
// argc is updated by the application object, which removes its own options.
int runLoader(int& argc, char** argv);
