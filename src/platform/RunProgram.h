// SPDX-License-Identifier: MIT
#pragma once
// Runs a program with an argument vector (no shell: no text of an argument is ever
// interpreted), found on PATH, and waits for it. Standard input is /dev/null.
#include "Result.h"

#include <chrono>
#include <string>
#include <vector>

namespace kalvor {

// Starts a program without waiting for it and returns its process id; the caller reaps it.
// With `quiet` its standard output and error go to /dev/null too. Error code 1: it could not
// be started.
Result<int> startProgram(const std::vector<std::string>& argv, bool quiet = false);

// The program's exit code. Error code 1: it could not be started; 2: it was still running
// after `timeout` (it is then ended); 3: it ended by a signal.
Result<int> runProgram(const std::vector<std::string>& argv, std::chrono::milliseconds timeout);

} // namespace kalvor
