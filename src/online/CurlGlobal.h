// SPDX-License-Identifier: MIT
#pragma once
// libcurl's global set-up, done once for the whole process before the first transfer.
#include <curl/curl.h>

namespace kalvor::online {

inline void initCurlOnce() {
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)ready;
}

} // namespace kalvor::online
