// SPDX-License-Identifier: MIT
#include "DesktopMail.h"

#include "platform/RunProgram.h"

namespace kalvor::online {

Status sendWithMailProgram(const std::string& to, const std::string& subject,
                           const std::string& body, std::chrono::milliseconds timeout) {
    // Before anything runs, refuses an empty address, one starting with "-" (which xdg-email could
    // read as an option) and any address containing ":", such as a URL.
    if (to.empty() || to.front() == '-' || to.find(':') != std::string::npos)
        return Error{1, "not a mail address: " + to};
    // Arguments go as a list with the address last; the subject and body are passed as separate
    // words.
    auto ran =
        runProgram({"xdg-email", "--utf8", "--subject", subject, "--body", body, to}, timeout);
    if (!ran) return Error{1, ran.error().message};
    // A program that ran but ended with a non-zero code is an error carrying that code.
    if (*ran != 0) return Error{1, "xdg-email ended with code " + std::to_string(*ran)};
    return Ok{};
}

} // namespace kalvor::online
