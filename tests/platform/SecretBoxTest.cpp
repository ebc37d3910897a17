// SPDX-License-Identifier: MIT
#include "platform/SecretBox.h"
#include "TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace kalvor;

TEST(SecretBox, SealedTextOpensOnlyWithTheSameKeyAndHidesThePlainText) {
    test::TempDir dir;
    // The key file's folder "keys" does not exist yet. The first seal creates it together with the
    // key.
    SecretBox box(dir / "keys" / "user.key");
    auto sealed = box.seal("p@ss word");
    ASSERT_TRUE(sealed);
    EXPECT_TRUE(SecretBox::isSealed(*sealed));
    EXPECT_EQ(sealed->find("p@ss"), std::string::npos);
    EXPECT_NE(*sealed, *box.seal("p@ss word")); // a fresh nonce each time
    EXPECT_EQ(*box.open(*sealed), "p@ss word");

    struct stat st {};
    ASSERT_EQ(stat((dir / "keys" / "user.key").c_str(), &st), 0);
    // Only the owner may read or write the key file.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    SecretBox other(dir / "other.key");
    // This seal creates the second key, so the open below fails on a wrong key and not on a
    // missing one.
    ASSERT_TRUE(other.seal("x"));
    EXPECT_EQ(other.open(*sealed).error().code, 2);
    std::string tampered = *sealed;
    // Changing one character near the end of the sealed text must make opening fail.
    tampered[tampered.size() - 3] = tampered[tampered.size() - 3] == 'A' ? 'B' : 'A';
    EXPECT_FALSE(box.open(tampered));
    // Text that was never sealed fails with the same code 2 as a wrong key.
    EXPECT_EQ(box.open("plain").error().code, 2);
}
