// SPDX-License-Identifier: MIT
#include "online/PackageSignature.h"

#include "TempDir.h"
#include "support/online/UpdateServerFixture.h"

#include <gtest/gtest.h>

namespace kalvor::online {
namespace {

// Each case writes its bytes to the same file and checks the result code: 0 passes, 4 marks bytes
// or key that do not match the signature, 2 a missing or malformed signature, 1 a key that is not
// hex, and 3, below, a file that does not exist.
TEST(PackageSignature, OnlyTheSignedBytesUnderTheEditionKeyPass) {
    test::TempDir dir;
    const auto keys = test::SigningKeys::make(), other = test::SigningKeys::make();
    const std::string package(5000, 'p');
    const std::string signature = signBase64(package, keys.secretHex);
    std::string flipped = package;
    // Flips the lowest bit of one byte, the smallest possible change to the signed content.
    flipped[4321] ^= 0x01;
    struct {
        const char* why;
        std::string bytes, signature, key;
        int code; // 0: passes
    } cases[] = {
        {"signed package", package, signature, keys.publicHex, 0},
        {"one byte changed", flipped, signature, keys.publicHex, 4},
        {"cut short", package.substr(0, 2500), signature, keys.publicHex, 4},
        {"signed under another key", package, signature, other.publicHex, 4},
        {"no signature", package, "", keys.publicHex, 2},
        {"signature not base64", package, "!!!not base64!!!", keys.publicHex, 2},
        {"signature of the wrong length", package, "c2lnbg==", keys.publicHex, 2},
        {"key not hexadecimal", package, signature, "xyz", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        auto verified = verifyPackage(dir.write("p.deb", c.bytes), c.signature, c.key);
        // A passing result counts as code 0, so all cases share one comparison.
        EXPECT_EQ(verified ? 0 : verified.error().code, c.code);
    }
    auto missing = verifyPackage(dir / "absent.deb", signature, keys.publicHex);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().code, 3);
}

} // namespace
} // namespace kalvor::online
