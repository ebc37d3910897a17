// SPDX-License-Identifier: MIT
#pragma once
// Hands a new message to the user's mail program through the desktop's "xdg-email" (the
// stand-in of the system's simple mail interface). Blocking; call it off the window's thread.
#include "platform/Result.h"

#include <chrono>
#include <string>

namespace kalvor::online {

// The program's exit code decides: 0 is success. Error code 1: refused (an address that
// could pass for an option), could not start, or failed.
Status sendWithMailProgram(const std::string& to, const std::string& subject,
                           const std::string& body,
                           std::chrono::milliseconds timeout = std::chrono::seconds(60));

} // namespace kalvor::online
