// SPDX-License-Identifier: MIT
#pragma once
// Sending the organisation form: direct SMTP delivery to the second sales address, the
// desktop mail program to the sales address, or a "mailto:" link to the sales address. The
// send button tries them in that order; the menu items use one. The SMTP and mail-program
// steps block (run them off the window's thread); the link is handed back for the window's
// thread to open, and is not checked.
#include "FeedbackForm.h"
#include "MailMessage.h"
#include "platform/Result.h"

#include <functional>
#include <string>

namespace kalvor::online {

enum class SendMethod { Cascade, Smtp, MailProgram, Mailto };

struct FeedbackAddresses {
    std::string from;    // sender of the SMTP mail: the edition's information address
    std::string smtpTo;  // the second sales address
    std::string salesTo; // the sales address (mail program and link)
};

struct FeedbackSenders {
    std::function<Status(const MailMessage&)> smtp;
    std::function<Status(const std::string& to, const std::string& subject,
                         const std::string& body)>
        mailProgram;
};

struct SendOutcome {
    bool sent = false;      // SMTP or the mail program reported success
    std::string message;    // for a message box; empty: show nothing
    std::string linkToOpen; // a "mailto:" link the caller opens; empty: none
};

SendOutcome sendFeedback(SendMethod method, const std::string& plainBody,
                         const FeedbackAddresses& to, const FeedbackSenders& senders);

} // namespace kalvor::online
