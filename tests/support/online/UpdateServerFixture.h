// SPDX-License-Identifier: MIT
#pragma once
// An update server's content for tests: a signing key pair, a package and the information
// file that offers it, written into the folder a loopback server serves.
#include <filesystem>
#include <string>

namespace kalvor::test {

struct SigningKeys {
    std::string publicHex, secretHex;
    static SigningKeys make(); // a fresh Ed25519 pair
};

struct Publication {
    std::string installed = "1.57.4.4";
    std::string version = "1.58.0.1";
    std::string versionStr = "Выпуск №13, январь 2027";
    std::string packageName = "kalvor-1.58.deb";
    std::string packagePath; // path of the package address; empty: "/" + packageName
    std::string packageBytes = std::string(300000, 'k');
    std::string signedBytes; // what the signature covers; empty: packageBytes
    std::string size = "293 КБ";
};

// Writes the package and info.ku (CP1251) into `root` for a server at `serverAddress`
// ("127.0.0.1:port"); returns the information file's address.
std::string publish(const std::filesystem::path& root, const std::string& serverAddress,
                    const Publication& p, const SigningKeys& keys);

} // namespace kalvor::test
