// SPDX-License-Identifier: MIT
// The update information file info.ku, as the update server sends it. The first byte is the
// length of the installed version's text that follows; the rest is the file. The offer made to
// that version follows its own rules, the package's file name stays a bare name, a signature
// from the file never verifies under a key whose secret half nobody holds, and version numbers
// compare as a consistent order (the file's version, the installed one and the file's first
// line).
#include "FuzzSupport.h"
#include "online/PackageSignature.h"
#include "online/UpdateInfo.h"
#include "online/UpdateSession.h"

#include <sodium.h>
#include <sys/mman.h>
#include <unistd.h>

using namespace kalvor::online;

namespace {

// The public half of a key pair made once per process, whose secret half is thrown away:
// nothing in the file can sign for it.
const std::string& publicKey() {
    static const std::string hex = [] {
        FUZZ_CHECK(sodium_init() >= 0);
        unsigned char pk[crypto_sign_PUBLICKEYBYTES], sk[crypto_sign_SECRETKEYBYTES];
        crypto_sign_keypair(pk, sk);
        sodium_memzero(sk, sizeof sk);
        char text[sizeof pk * 2 + 1];
        sodium_bin2hex(text, sizeof text, pk, sizeof pk);
        return std::string(text);
    }();
    return hex;
}

// The bytes the signature is checked against, in memory (the check reads a path).
std::filesystem::path memoryFile(std::string_view bytes) {
    static const int fd = memfd_create("fuzz_update_info", 0);
    FUZZ_CHECK(fd >= 0 && ftruncate(fd, 0) == 0);
    FUZZ_CHECK(pwrite(fd, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size()));
    return "/proc/self/fd/" + std::to_string(fd);
}

void checkOrder(std::string_view a, std::string_view b, std::string_view c) {
    for (std::string_view v : {a, b, c}) {
        const auto self = compareVersions(v, v);
        FUZZ_CHECK(!self || *self == 0);
        FUZZ_CHECK(!isNewerVersion(v, v));
    }
    const auto ab = compareVersions(a, b), ba = compareVersions(b, a);
    FUZZ_CHECK(ab.has_value() == ba.has_value());
    if (ab) FUZZ_CHECK(*ab == -*ba && (*ab == -1 || *ab == 0 || *ab == 1));
    if (ab && *ab < 0) FUZZ_CHECK(!isNewerVersion(a, b));
    const auto bc = compareVersions(b, c), ac = compareVersions(a, c);
    if (ab && bc && *ab <= 0 && *bc <= 0) FUZZ_CHECK(ac && *ac <= 0);
}

bool bareName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 64 * 1024) return 0;
    kalvor::fuzz::TFuzzInput in(data, size);
    const std::string installed(in.take(in.byte()));
    const std::string_view file = in.rest();
    const TUpdateInfo info = TUpdateInfo::parse(file);
    const UpdateOffer offer = readOffer(info, installed);

    FUZZ_CHECK(offer.version == info.value("Version"));
    FUZZ_CHECK(offer.newer == isNewerVersion(offer.version, installed));
    if (!offer.newer) FUZZ_CHECK(offer.outcome == UpdateOutcome::Nothing);
    if (offer.outcome == UpdateOutcome::Package) {
        FUZZ_CHECK(!offer.package.empty() && offer.package != "SITE");
        FUZZ_CHECK(bareName(packageFileName(offer.package)));
        FUZZ_CHECK(!verifyPackage(memoryFile(file), offer.signature, publicKey()));
    }
    checkOrder(offer.version, installed, file.substr(0, file.find('\n')));
    return 0;
}
