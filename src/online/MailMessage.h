// SPDX-License-Identifier: MIT
#pragma once
// A complete Internet mail message for direct SMTP delivery: From, To, Subject, Date,
// Message-ID, MIME-Version and a text/plain body in windows-1251, quoted-printable, lines
// ended with CR LF. Characters the code page lacks become "?".
#include <ctime>
#include <string>

namespace kalvor::online {

struct MailMessage {
    std::string from, to; // bare addresses
    std::string subject;  // UTF-8; encoded as an RFC 2047 word when not plain ASCII
    std::string body;     // UTF-8, CR LF between lines
};

std::string composeMessage(const MailMessage& mail, std::time_t now);

// Quoted-printable of bytes whose lines end with CR LF: lines of at most 76 characters,
// "=" + hex for "=", bytes outside 33..126, and a blank or tab before a line end.
std::string quotedPrintable(const std::string& bytes);

} // namespace kalvor::online
