// SPDX-License-Identifier: MIT
#include "UpdateServerFixture.h"

#include "online/PackageSignature.h"
#include "platform/Cp1251.h"

#include <fstream>
#include <sodium.h>

namespace kalvor::test {

SigningKeys SigningKeys::make() {
    // When libsodium cannot initialise, both hex strings are empty.
    if (sodium_init() < 0) return {};
    unsigned char pk[crypto_sign_PUBLICKEYBYTES], sk[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(pk, sk);
    // Each buffer holds two hex characters per byte plus the terminating NUL that sodium_bin2hex
    // writes.
    char pkHex[sizeof pk * 2 + 1], skHex[sizeof sk * 2 + 1];
    sodium_bin2hex(pkHex, sizeof pkHex, pk, sizeof pk);
    sodium_bin2hex(skHex, sizeof skHex, sk, sizeof sk);
    return {pkHex, skHex};
}

std::string publish(const std::filesystem::path& root, const std::string& serverAddress,
                    const Publication& p, const SigningKeys& keys) {
    std::filesystem::create_directories(root);
    std::ofstream(root / p.packageName, std::ios::binary) << p.packageBytes;
    const std::string base = "http://" + serverAddress;
    // Signing signedBytes when it is given lets a test publish a signature that does not match the
    // stored package.
    const std::string signature =
        online::signBase64(p.signedBytes.empty() ? p.packageBytes : p.signedBytes, keys.secretHex);
    const std::string info =
        "Version=" + p.version + "\r\nVersionStr=" + p.versionStr + "\r\nFile_" + p.installed +
        "=" + base + (p.packagePath.empty() ? "/" + p.packageName : p.packagePath) + "\r\nSize_" +
        p.installed + "=" + p.size + "\r\nSign_" + p.installed + "=" + signature + "\r\n";
    std::ofstream(root / "info.ku", std::ios::binary) << cp1251::fromUtf8(info);
    return base + "/info.ku";
}

} // namespace kalvor::test
