// SPDX-License-Identifier: MIT
#pragma once
// Seals secrets (the proxy password) for storage in settings files: authenticated encryption
// (libsodium secretbox) under a random per-user key kept in a file that only its owner can
// read. The sealed text is "sealed:" + base64(nonce + ciphertext). Plain text is never written.
#include "Result.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace kalvor {

class SecretBox {
public:
    // The key file is created (mode 0600, its folder 0700) on the first seal when missing.
    explicit SecretBox(std::filesystem::path keyFile);
    static std::filesystem::path defaultKeyFile(const std::string& registrySubkey);

    // Error code 1: the key file cannot be created or read; 2: the text is not sealed or was
    // sealed under another key or damaged.
    Result<std::string> seal(std::string_view plain) const;
    Result<std::string> open(std::string_view sealed) const;
    static bool isSealed(std::string_view text);

private:
    Result<std::string> loadKey(bool create) const;
    std::filesystem::path keyFile_;
};

} // namespace kalvor
