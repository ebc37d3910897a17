// SPDX-License-Identifier: MIT
#include "PackageSignature.h"

#include <fstream>
#include <sodium.h>
#include <sstream>
#include <vector>

namespace kalvor::online {
namespace {

// Caches the result of sodium_init in a function-local static, so the library is started once per
// process and every later call returns the same answer. sodium_init returns 0 on first success and
// 1 when the library is already running, so ">= 0" accepts both.
bool initSodium() {
    static const bool ok = sodium_init() >= 0;
    return ok;
}

// Accepts exactly 2 × size hexadecimal digits and nothing else. The length test comes first, and
// passing no ignore set makes sodium_hex2bin fail on any other character. For a public key of
// crypto_sign_PUBLICKEYBYTES (32) bytes, that means 64 digits.
bool fromHex(std::string_view hex, unsigned char* out, size_t size) {
    size_t written = 0;
    return hex.size() == size * 2 &&
           sodium_hex2bin(out, size, hex.data(), hex.size(), nullptr, &written, nullptr) == 0 &&
           written == size;
}

} // namespace

Status verifyPackage(const std::filesystem::path& package, std::string_view signatureBase64,
                     std::string_view publicKeyHex) {
    if (!initSodium()) return Error{3, "the cryptography library cannot start"};
    unsigned char key[crypto_sign_PUBLICKEYBYTES];
    if (!fromHex(publicKeyHex, key, sizeof key))
        return Error{1, "the edition's public key is not 64 hexadecimal digits"};
    unsigned char signature[crypto_sign_BYTES];
    size_t length = 0;
    // The decoded length must be exactly crypto_sign_BYTES (64); with the padded standard alphabet
    // that is 88 characters. A shorter or longer signature, or an empty one, gives code 2 before
    // the file is opened.
    if (signatureBase64.empty() ||
        sodium_base642bin(signature, sizeof signature, signatureBase64.data(),
                          signatureBase64.size(), nullptr, &length, nullptr,
                          sodium_base64_VARIANT_ORIGINAL) != 0 ||
        length != sizeof signature)
        return Error{2, "the package carries no valid signature"};
    // The whole package is read into memory, because crypto_sign_verify_detached checks one
    // contiguous buffer.
    std::ifstream in(package, std::ios::binary);
    if (!in) return Error{3, "cannot read " + package.string()};
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string data = bytes.str();
    if (crypto_sign_verify_detached(signature, reinterpret_cast<const unsigned char*>(data.data()),
                                    data.size(), key) != 0)
        return Error{4, "the package's signature does not match"};
    return Ok{};
}

std::string signBase64(std::string_view bytes, std::string_view secretKeyHex) {
    if (!initSodium()) return {};
    unsigned char key[crypto_sign_SECRETKEYBYTES];
    if (!fromHex(secretKeyHex, key, sizeof key)) return {};
    unsigned char signature[crypto_sign_BYTES];
    crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char*>(bytes.data()),
                         bytes.size(), key);
    // Wipes the decoded secret key from the stack as soon as the signature is made.
    sodium_memzero(key, sizeof key);
    // ENCODED_LEN counts the terminating NUL: 64 bytes give 88 characters plus 1. The resize at
    // the first NUL drops it, so the result is 88 characters.
    std::string text(sodium_base64_ENCODED_LEN(sizeof signature, sodium_base64_VARIANT_ORIGINAL),
                     '\0');
    sodium_bin2base64(text.data(), text.size(), signature, sizeof signature,
                      sodium_base64_VARIANT_ORIGINAL);
    text.resize(text.find('\0'));
    return text;
}

} // namespace kalvor::online
