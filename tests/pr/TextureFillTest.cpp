/*
 * Tests pr::fillTexture against a fake texture. The fill must reach every stored pixel and follow
 * the lock's pitch. It must leave the texture known opaque only for a fully opaque colour, and
 * release the lock afterwards. When the lock is refused it must write nothing.
 */
#include "pr/TextureFill.h"
#include "tests/support/FakeRenderer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(TextureFill, CoversTheSurfaceBeyondTheImage) {
    testsupport::FakeTexture texture(5, 3, 8, 4);
    ASSERT_TRUE(pr::fillTexture(texture, pr::OpaqueBlack));
    // Every one of the 8 * 4 = 32 stored pixels must hold the colour, and the lock must be
    // released.
    EXPECT_EQ(texture.pixels, std::vector<uint32_t>(8 * 4, 0xFF000000u));
    EXPECT_FALSE(texture.IsLocked());
}

TEST(TextureFill, OnlyAnOpaqueColourLeavesTheTextureKnownOpaque) {
    struct Case {
        const char* name;
        uint32_t argb;
        bool opaque;
    };
    const Case cases[] = {
        {"OpaqueBlack", pr::OpaqueBlack, true},
        {"AlmostOpaque", 0xFE000000u, false},
        {"Transparent", 0x00FFFFFFu, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::FakeTexture texture(4, 4);
        // The flag starts as the opposite of the expected result, so each case sees fillTexture
        // set or clear it. 0xFE000000 shows that alpha one short of 0xFF is not opaque.
        texture.SetOpaqueAlpha(!c.opaque);
        ASSERT_TRUE(pr::fillTexture(texture, c.argb));
        EXPECT_EQ(c.opaque, texture.HasOpaqueAlpha());
    }
}

TEST(TextureFill, FollowsTheLocksPitchPastPaddedRows) {
    testsupport::FakeTexture texture(5, 3, 8, 4);
    texture.padRows(3);
    ASSERT_TRUE(pr::fillTexture(texture, pr::OpaqueWhite));
    EXPECT_EQ(texture.surfacePixels(), std::vector<uint32_t>(8 * 4, 0xFFFFFFFFu));
    EXPECT_TRUE(texture.paddingUntouched());
}

TEST(TextureFill, RefusedLockLeavesThePixels) {
    testsupport::FakeTexture texture(2, 2);
    texture.pixels.assign(texture.pixels.size(), 0x12345678u);
    ASSERT_NE(texture.Lock(pr::Rect(), pr::LockReadWrite), nullptr); // a second lock is refused
    // The fill's own lock fails, so it must report false and write nothing.
    EXPECT_FALSE(pr::fillTexture(texture, pr::OpaqueWhite));
    EXPECT_EQ(texture.pixels, std::vector<uint32_t>(4, 0x12345678u));
    texture.Unlock();
}

} // namespace
