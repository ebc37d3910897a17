// SPDX-License-Identifier: MIT
#include "Connection.h"

namespace kalvor::online {

std::string Connection::proxyAddress() const {
    if (host.empty()) return {};
    return port.empty() ? host : host + ":" + port;
}

std::string modeLine(ProxyMode mode) {
    switch (mode) {
    case ProxyMode::Direct:
        return "Используется прямое соединение.";
    case ProxyMode::System:
        return "Используется прокси-сервер по умолчанию.";
    case ProxyMode::Named:
        return "Используется выбранный прокси-сервер.";
    }
    // Reached only for a value outside the three named modes, which gives empty text.
    return {};
}

} // namespace kalvor::online
