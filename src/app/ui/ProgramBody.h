// SPDX-License-Identifier: MIT
#pragma once
// The program after global initialisation: splash window, loading, main window, message loop.
#include "app/Globals.h"

namespace kalvor {

// Returns the process exit code. The directory database is opened while the splash window
// shows; when it cannot be read the user is told and the program ends with code 1.
int runProgramBody(Globals& globals, MessageReporter& reporter);

} // namespace kalvor
