// SPDX-License-Identifier: MIT
#pragma once
// How start-up talks to the user before any window exists: message boxes in the program,
// a recording fake in tests. Texts are UTF-8.
#include <string>

namespace kalvor {

class MessageReporter {
public:
    virtual ~MessageReporter() = default;
    // A warning box with Yes and No; true for Yes.
    virtual bool askYesNo(const std::string& caption, const std::string& text) = 0;
    virtual void warning(const std::string& caption, const std::string& text) = 0;
    virtual void message(const std::string& text) = 0;
};

} // namespace kalvor
