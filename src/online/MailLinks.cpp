// SPDX-License-Identifier: MIT
#include "MailLinks.h"

#include "app/EditionInfo.h"

namespace kalvor::online {

// Every byte outside the unreserved set becomes "%" and two uppercase hex digits, high half first:
// a space (0x20) gives "%20" and "&" gives "%26". Each byte of a multibyte UTF-8 letter is encoded
// separately.
std::string percentEncode(std::string_view utf8) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char ch : utf8) {
        const bool unreserved = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
                                (ch >= '0' && ch <= '9') || ch == '-' || ch == '.' || ch == '_' ||
                                ch == '~';
        if (unreserved) {
            out += static_cast<char>(ch);
        } else {
            out += '%';
            out += hex[ch >> 4];
            out += hex[ch & 15];
        }
    }
    return out;
}

// The address is used as given, without encoding. The subject is always present, and the body
// parameter is left out when the body is empty.
std::string mailtoLink(std::string_view address, std::string_view subject, std::string_view body) {
    std::string link = "mailto:" + std::string(address) + "?subject=" + percentEncode(subject);
    if (!body.empty()) link += "&body=" + percentEncode(body);
    return link;
}

// Map and Organisation go to mailInformation; Program and Ideas go to mailSupport.
std::string feedbackShortcutLink(FeedbackShortcut which, const EditionInfo& e) {
    switch (which) {
    case FeedbackShortcut::Map:
        return mailtoLink(e.mailInformation, "Обратная связь: Ошибка на карте.");
    case FeedbackShortcut::Organisation:
        return mailtoLink(e.mailInformation, "Обратная связь: Ошибка в справочнике.");
    case FeedbackShortcut::Program:
        return mailtoLink(e.mailSupport, "Обратная связь: Ошибка в программе.");
    case FeedbackShortcut::Ideas:
        return mailtoLink(e.mailSupport, "Обратная связь: Предложения и пожелания.");
    }
    return {};
}

// Adds the full stop to the subject and a CR LF to the body, which then appears as "%0D%0A" at the
// end of the body parameter.
std::string formMailtoLink(std::string_view salesAddress, std::string_view plainBody) {
    return mailtoLink(salesAddress, std::string(kFormSubject) + ".",
                      std::string(plainBody) + "\r\n");
}

} // namespace kalvor::online
