// SPDX-License-Identifier: MIT
#include "FeedbackDelivery.h"

#include "MailLinks.h"

namespace kalvor::online {

SendOutcome sendFeedback(SendMethod method, const std::string& body, const FeedbackAddresses& to,
                         const FeedbackSenders& senders) {
    const std::string sentText = "Письмо успешно отправлено!";
    // Each lambda answers false when its sender is not set; otherwise the sender's Status decides.
    auto bySmtp = [&] {
        return senders.smtp && senders.smtp({to.from, to.smtpTo, std::string(kSmtpSubject), body});
    };
    auto byProgram = [&] {
        return senders.mailProgram &&
               senders.mailProgram(to.salesTo, std::string(kFormSubject), body);
    };
    SendOutcome out;
    switch (method) {
    // SMTP success shows the success text; mail-program success shows nothing; if both fail, the
    // link is handed back with `sent` false and no message.
    case SendMethod::Cascade:
        if (bySmtp()) return {true, sentText, {}};
        if (byProgram()) return {true, {}, {}};
        out.linkToOpen = formMailtoLink(to.salesTo, body);
        return out;
    case SendMethod::Smtp:
        if (bySmtp()) return {true, sentText, {}};
        return {false, "Невозможно отправить письмо!", {}};
    case SendMethod::MailProgram:
        if (byProgram()) return {true, {}, {}};
        return {false, "Невозможно отправить письмо используя MAPI!", {}};
    // This method never reports `sent`; it only hands back the link.
    case SendMethod::Mailto:
        out.linkToOpen = formMailtoLink(to.salesTo, body);
        return out;
    }
    // Reached only for a value outside the enumeration, which gives an empty outcome.
    return out;
}

} // namespace kalvor::online
