// SPDX-License-Identifier: MIT
#include "SecretBox.h"

#include "UserFolders.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kalvor {
namespace {

// Marks text made by seal(); open() refuses any text that lacks it.
constexpr std::string_view kPrefix = "sealed:";

// sodium_init returns 0 on first success and 1 when already done; only a negative value is
// failure. The result is computed once.
bool initSodium() {
    static const bool ok = sodium_init() >= 0;
    return ok;
}

} // namespace

SecretBox::SecretBox(std::filesystem::path keyFile) : keyFile_(std::move(keyFile)) {}

std::filesystem::path SecretBox::defaultKeyFile(const std::string& registrySubkey) {
    return xdgConfigHome() / "KalvorSoft" / (registrySubkey + ".key");
}

bool SecretBox::isSealed(std::string_view text) {
    // substr clamps its length, so text shorter than the prefix simply compares unequal.
    return text.substr(0, kPrefix.size()) == kPrefix;
}

Result<std::string> SecretBox::loadKey(bool create) const {
    if (!initSodium()) return Error{1, "the cryptography library cannot start"};
    // The key is raw bytes held in a std::string of exactly crypto_secretbox_KEYBYTES (32).
    std::string key(crypto_secretbox_KEYBYTES, '\0');
    int fd = ::open(keyFile_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ssize_t n = ::read(fd, key.data(), key.size());
        ::close(fd);
        // A short file is reported as damaged; bytes beyond the key length are not read.
        if (n == static_cast<ssize_t>(key.size())) return key;
        return Error{1, "the key file " + keyFile_.string() + " is damaged"};
    }
    // open() passes create = false: a fresh key could never open text sealed with the earlier one.
    if (!create) return Error{1, "no key file " + keyFile_.string()};
    std::error_code ec;
    std::filesystem::create_directories(keyFile_.parent_path(), ec);
    ::chmod(keyFile_.parent_path().c_str(), 0700);
    randombytes_buf(key.data(), key.size());
    // O_EXCL refuses to overwrite a key file that appeared since the read above, and mode 0600
    // keeps the key owner-only.
    fd = ::open(keyFile_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return Error{1, "cannot create the key file " + keyFile_.string()};
    bool written = ::write(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size());
    ::close(fd);
    if (!written) return Error{1, "cannot write the key file " + keyFile_.string()};
    return key;
}

Result<std::string> SecretBox::seal(std::string_view plain) const {
    auto key = loadKey(true);
    if (!key) return key.error();
    // Layout: nonce, then MAC and ciphertext. Example: a 5-byte secret gives 24 + 16 + 5 = 45
    // bytes, which encode to 60 base64 characters after the prefix.
    std::string box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(), '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(box.data());
    // A fresh random nonce for every call, so the same secret seals to a different text each time.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(plain.data()), plain.size(), nonce,
                          reinterpret_cast<const unsigned char*>(key->data()));
    // ENCODED_LEN counts the terminating nul, hence the resize to the real length after encoding.
    std::string b64(sodium_base64_ENCODED_LEN(box.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(b64.data(), b64.size(), nonce, box.size(), sodium_base64_VARIANT_ORIGINAL);
    b64.resize(std::char_traits<char>::length(b64.c_str()));
    return std::string(kPrefix) + b64;
}

Result<std::string> SecretBox::open(std::string_view sealed) const {
    if (!isSealed(sealed)) return Error{2, "the text is not sealed"};
    // Problems with the key give code 1, problems with the text code 2.
    auto key = loadKey(false);
    if (!key) return key.error();
    auto b64 = sealed.substr(kPrefix.size());
    // The base64 length bounds the decoded size, since every 4 characters give at most 3 bytes.
    std::string box(b64.size(), '\0');
    size_t len = 0;
    // No characters are ignored, so any non-base64 character fails; fewer bytes than a nonce plus
    // a MAC cannot hold a box.
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(box.data()), box.size(), b64.data(),
                          b64.size(), nullptr, &len, nullptr,
                          sodium_base64_VARIANT_ORIGINAL) != 0 ||
        len < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)
        return Error{2, "the sealed text is damaged"};
    const auto* nonce = reinterpret_cast<const unsigned char*>(box.data());
    std::string plain(len - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES, '\0');
    // The MAC is checked before any output: a wrong key or altered text fails here.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()),
                                   nonce + crypto_secretbox_NONCEBYTES,
                                   len - crypto_secretbox_NONCEBYTES, nonce,
                                   reinterpret_cast<const unsigned char*>(key->data())) != 0)
        return Error{2, "the sealed text does not open with this user's key"};
    return plain;
}

} // namespace kalvor
