// SPDX-License-Identifier: MIT
#pragma once
// Direct delivery of a mail by SMTP (libcurl), with no relay and no account: to the mail
// exchangers of the recipient's domain, in order of preference, on port 25; STARTTLS is used
// when the server offers it. Blocking, with short time-outs; call it off the window's thread.
#include "MailMessage.h"
#include "platform/Result.h"

#include <functional>
#include <string>
#include <vector>

namespace kalvor::online {

struct SmtpRoute {
    std::string host; // name or address
    int port = 25;
};

// Host names of a domain's mail exchangers, best first; empty when there are none.
using MxResolver = std::function<std::vector<std::string>(const std::string& domain)>;
std::vector<std::string> lookUpMailExchangers(const std::string& domain); // DNS (res_nquery)

struct SmtpOptions {
    std::vector<SmtpRoute> routes; // when given, these servers are used instead of DNS
    MxResolver resolver = &lookUpMailExchangers;
    int port = 25;     // port of the exchangers found through the resolver
    long connect = 10; // seconds to connect
    long overall = 60; // seconds for the whole delivery to one server
};

// The servers tried for a recipient: the given routes, else its domain's exchangers, else the
// domain itself (the implicit exchanger).
std::vector<SmtpRoute> smtpRoutes(const std::string& recipient, const SmtpOptions& options);

// Error code 1: no server accepted the mail (message: the last server's answer).
Status sendSmtp(const MailMessage& mail, const SmtpOptions& options = {});

} // namespace kalvor::online
