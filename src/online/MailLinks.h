// SPDX-License-Identifier: MIT
#pragma once
// "mailto:" links of the feedback commands (RFC 6068): subject and body are UTF-8 with every
// byte other than letters, digits and "-._~" percent-encoded, so "&", "#", "?" and line
// breaks in a value can neither add recipients nor cut the body.
#include "FeedbackForm.h"

#include <string>
#include <string_view>

namespace kalvor {
struct EditionInfo;
}

namespace kalvor::online {

std::string percentEncode(std::string_view utf8);

// "mailto:" + address + "?subject=" + subject [+ "&body=" + body], values encoded.
std::string mailtoLink(std::string_view address, std::string_view subject,
                       std::string_view body = {});

// The main window's four mail shortcuts; Organisation is also the firm list's "error" link.
enum class FeedbackShortcut { Map, Organisation, Program, Ideas };
std::string feedbackShortcutLink(FeedbackShortcut which, const EditionInfo& edition);

// The organisation form's subjects (the link's ends with a full stop) and its mail link: the
// plain body followed by CR LF, to the sales address.
inline constexpr std::string_view kFormSubject = "Обратная связь: Добавление организации";
inline constexpr std::string_view kSmtpSubject = "Feedback: New Contact";
std::string formMailtoLink(std::string_view salesAddress, std::string_view plainBody);

} // namespace kalvor::online
