// SPDX-License-Identifier: MIT
#pragma once
// Opens web, mail and local-file addresses with the desktop's handlers. Only http, https,
// mailto and existing local files are opened; anything else (other schemes, programs given
// as text) is refused.
#include <QUrl>
#include <functional>

namespace kalvor {

bool isOpenableUrl(const QUrl& url);

// Returns false when the address is refused or the desktop cannot open it.
bool shellOpen(const QUrl& url);

// Tests replace the desktop call; nullptr restores it.
void setShellOpenHandler(std::function<bool(const QUrl&)> handler);

} // namespace kalvor
