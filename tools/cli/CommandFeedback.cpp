// SPDX-License-Identifier: MIT
// kalvor-cli feedback: the organisation form without its window.
//   feedback [--field NAME=VALUE]... (--check | --body | --link | --send smtp [--smtp HOST:PORT]
//            | --send mapi) [--json]
// NAME is a control of the form ("edName", "cmbStreet", "chbFax1" with 1 or 0). --smtp names
// the server instead of the recipient domain's mail exchangers. Exit code 0 when the check
// passes (and, with --send, the mail went), 1 otherwise, 2 on a usage error.
#include "CommandRegistry.h"
#include "app/EditionInfo.h"
#include "online/DesktopMail.h"
#include "online/FeedbackDelivery.h"
#include "online/MailLinks.h"
#include "online/SmtpSender.h"
#include "platform/UserValues.h"

#include <iostream>

namespace kalvor::cli {
namespace {

int runFeedback(const std::vector<std::string>& args) {
    online::TFeedbackForm form;
    // The loop stops one short of the end so that every "--field" it takes has an argument after
    // it; a final "--field" with nothing after it is ignored rather than reported.
    for (size_t i = 0; i + 1 < args.size(); ++i) {
        if (args[i] != "--field") continue;
        // Advancing i here takes the pair, so a NAME=VALUE word is never read again as an option
        // of its own.
        const std::string& pair = args[++i];
        const auto eq = pair.find('=');
        // Without an '=' find gives npos, so substr(0, npos) makes the whole word the name and the
        // value is empty: "edName" and "edName=" both set an empty text.
        const std::string name = pair.substr(0, eq),
                          value = eq == std::string::npos ? "" : pair.substr(eq + 1);
        if (online::TFeedbackForm::isTextField(name)) {
            form.setText(name, value);
        } else if (online::TFeedbackForm::isCheckBox(name)) {
            // Only the exact value "1" checks the box; "0", "true", "yes" and an empty value all
            // clear it.
            form.setChecked(name, value == "1");
        } else {
            std::cerr << "kalvor-cli feedback: no field named '" << name << "'\n";
            return 2;
        }
    }
    const std::string send = optionValue(args, "--send");
    // An empty --send means nothing is sent; any other value than the two method words is a usage
    // error, found before any mail work starts.
    if (!send.empty() && send != "smtp" && send != "mapi") {
        std::cerr << "kalvor-cli feedback: --send takes smtp or mapi\n";
        return 2;
    }
    const EditionInfo& e = editionInfo();
    // The UniqueID comes from the user values stored under the edition's registry subkey; when it
    // is missing the body gets an empty string.
    IniUserValues values(IniUserValues::defaultFile(std::string(e.registrySubkey)));
    const online::BodyContext context{std::string(e.cityName), std::string(e.editionMonth),
                                      std::string(e.version),
                                      values.readString("UniqueID").value_or("")};
    // The check, body and link are always built, even when sending, so that the JSON output can
    // show all three.
    const auto check = online::CheckRequiredFields(form);
    const std::string body = online::BuildMessageBody(form, context);
    const std::string link = online::formMailtoLink(e.mailSales, body);

    std::optional<online::SendOutcome> sent;
    // A failing check means no send is tried: sent stays empty and the exit code is 1.
    if (!send.empty() && check.passed) {
        online::SmtpOptions smtp;
        if (const std::string server = optionValue(args, "--smtp"); !server.empty()) {
            // The last colon splits host from port, so "host:2525" gives host "host" and port
            // 2525; atoi turns a non-numeric port into 0 without an error.
            const auto colon = server.rfind(':');
            if (colon == std::string::npos) {
                std::cerr << "kalvor-cli feedback: --smtp takes HOST:PORT\n";
                return 2;
            }
            smtp.routes = {{server.substr(0, colon), std::atoi(server.c_str() + colon + 1)}};
        }
        // The SMTP sender captures smtp by reference, so the route set above is what it uses when
        // sendFeedback calls it.
        online::FeedbackSenders senders{
            [&](const online::MailMessage& m) { return online::sendSmtp(m, smtp); },
            [](const std::string& to, const std::string& subject, const std::string& text) {
                return online::sendWithMailProgram(to, subject, text);
            }};
        sent = online::sendFeedback(
            send == "smtp" ? online::SendMethod::Smtp : online::SendMethod::MailProgram, body,
            {std::string(e.mailInformation), std::string(e.mailSales2), std::string(e.mailSales)},
            senders);
    }
    // Code 0 needs a passing check and either no send or one that went; an empty sent with a
    // passing check is the plain --check case.
    const int code = check.passed && (!sent || sent->sent) ? 0 : 1;

    if (hasFlag(args, "--json")) {
        std::cout << "{\"check\": {\"passed\": " << (check.passed ? "true" : "false")
                  << ", \"field\": " << jsonString(check.field)
                  << ", \"message\": " << jsonString(check.message)
                  << "}, \"body\": " << jsonString(body) << ", \"link\": " << jsonString(link)
                  << ", \"sent\": " << (sent ? (sent->sent ? "true" : "false") : "null") << "}\n";
        // The JSON form returns here with the same code, so the text branches below never run with
        // --json.
        return code;
    }
    if (!check.passed) {
        // Carriage returns in the check message become newlines so a multi-line message prints as
        // separate lines.
        std::string message = check.message;
        for (auto& ch : message)
            if (ch == '\r') ch = '\n';
        std::cout << check.field << ":\n" << message << "\n";
    } else if (hasFlag(args, "--body")) {
        std::cout << body << "\n";
    } else if (hasFlag(args, "--link")) {
        std::cout << link << "\n";
    } else if (sent) {
        std::cout << (sent->sent ? "sent" : "not sent")
                  << (sent->message.empty() ? "" : ": " + sent->message) << "\n";
    } else {
        std::cout << "the form passes the check\n";
    }
    return code;
}

const bool registered = registerCommand(
    {"feedback",
     "feedback [--field NAME=VALUE]... (--check | --body | --link | --send smtp [--smtp "
     "HOST:PORT] | --send mapi) [--json]",
     &runFeedback});

} // namespace
} // namespace kalvor::cli
