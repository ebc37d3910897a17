// SPDX-License-Identifier: MIT
#pragma once
// The publisher's signature of an update package: Ed25519 (libsodium, detached) over the
// package's bytes, carried base64-encoded (standard alphabet, padded) in the information
// file, checked under the edition's public key (64 hexadecimal digits).
#include "platform/Result.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace kalvor::online {

// Error codes: 1 the key is not 64 hex digits; 2 the signature is missing or not base64 of
// 64 bytes; 3 the file cannot be read; 4 the signature does not match the file.
Status verifyPackage(const std::filesystem::path& package, std::string_view signatureBase64,
                     std::string_view publicKeyHex);

// Signs bytes with a 64-byte secret key (hex): what the publisher's tooling and the tests do.
// Empty on a bad key.
std::string signBase64(std::string_view bytes, std::string_view secretKeyHex);

} // namespace kalvor::online
