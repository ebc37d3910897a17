// SPDX-License-Identifier: MIT
#pragma once
// How the update service reaches its server: the three connection choices of the update
// window, the proxy's login, and the time limits of one transfer. Texts are UTF-8.
#include <string>

namespace kalvor::online {

enum class ProxyMode {
    Direct = 1, // no proxy; proxy variables of the environment are ignored
    System = 2, // the environment's http_proxy, https_proxy, all_proxy and no_proxy
    Named = 3,  // host:port below; a host with a scheme ("socks5h://h") names a SOCKS proxy
};

struct Connection {
    ProxyMode mode = ProxyMode::System;
    std::string host; // may carry a scheme: "http://", "socks5://", "socks5h://", "socks4://"
    std::string port;
    bool auth = false; // send login and password to the named proxy
    std::string login;
    std::string password; // in memory only; never logged or shown

    // "host:port" with the host's scheme kept; empty when no host is given.
    std::string proxyAddress() const;
};

// Limits of one transfer, in seconds. A transfer that moves fewer than 1 byte per second for
// `lowSpeedTime` seconds, or cannot connect within `connect`, fails as unreachable.
struct TransferLimits {
    long connect = 15;
    long lowSpeedTime = 30;
};

// The history line that names the connection choice ("Используется прямое соединение." …).
std::string modeLine(ProxyMode mode);

} // namespace kalvor::online
