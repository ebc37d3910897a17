// SPDX-License-Identifier: MIT
#pragma once
// Start-up messages as message boxes.
#include "app/MessageReporter.h"

namespace kalvor {

class DialogReporter final : public MessageReporter {
public:
    bool askYesNo(const std::string& caption, const std::string& text) override;
    void warning(const std::string& caption, const std::string& text) override;
    void message(const std::string& text) override;
};

} // namespace kalvor
