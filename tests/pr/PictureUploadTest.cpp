/*
 * Tests that a picture of packed luma and chroma words is uploaded into a texture through one lock
 * of the picture's own area, with each pixel converted as the scalar routine converts it. A fake
 * texture with padding words past each surface row shows that surface pixels outside the picture
 * and the padding stay as they were. Further cases check that an opaque texture stays known opaque
 * and that a refused lock leaves the pixels alone.
 */
#include "pr/PictureUpload.h"
#include "pr/TextureFill.h"
#include "pr/PictureConversion.h"
#include "tests/support/FakeRenderer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const uint32_t Untouched = 0x5A123456u;

// Packed words that differ in every pixel, and the texture pixel each becomes
// over an alpha of 0x5A.
std::vector<uint32_t> pictureWords(int width, int height) {
    std::vector<uint32_t> words;
    for (int i = 0; i < width * height; ++i) {
        // Y rises by 3, Cb by 1 and Cr falls by 1 per pixel, so no two pixels in these pictures
        // convert alike.
        words.push_back(uint32_t(40 + i * 3) << 16 | uint32_t(100 + i) << 8 | uint32_t(150 - i));
    }
    return words;
}

uint32_t converted(uint32_t word) {
    // Starting from Untouched gives the conversion the same alpha 0x5A that the texture's pixels
    // hold.
    uint32_t pixel = Untouched;
    pr::convertRowScalar(&word, 1, reinterpret_cast<uint8_t*>(&pixel));
    return pixel;
}

TEST(PictureUpload, ConvertsThePictureIntoPaddedRowsAndNothingElse) {
    struct Case {
        const char* name;
        int surfaceWidth, surfaceHeight; // the image is 5 x 3
        int padding;                     // words past each surface row
    };
    const Case cases[] = {
        {"SurfaceOfThePicturesSize", 5, 3, 0},
        {"PaddedRows", 5, 3, 3},
        {"LargerSurfaceAndPaddedRows", 8, 4, 2},
    };
    const int width = 5, height = 3;
    const std::vector<uint32_t> words = pictureWords(width, height);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::FakeTexture texture(width, height, c.surfaceWidth, c.surfaceHeight);
        texture.pixels.assign(texture.pixels.size(), Untouched);
        texture.padRows(c.padding);
        pr::uploadPicture(texture, words.data());
        EXPECT_FALSE(texture.IsLocked());
        EXPECT_TRUE(texture.paddingUntouched());
        const std::vector<uint32_t> surface = texture.surfacePixels();
        for (int y = 0; y < c.surfaceHeight; ++y) {
            for (int x = 0; x < c.surfaceWidth; ++x) {
                const uint32_t expected =
                    x < width && y < height ? converted(words[size_t(y * width + x)]) : Untouched;
                EXPECT_EQ(expected, surface[size_t(y * c.surfaceWidth + x)])
                    << std::hex << "at " << x << ", " << y;
            }
        }
    }
}

TEST(PictureUpload, OpaqueTextureGetsOpaquePixelsAndStaysKnownOpaque) {
    testsupport::FakeTexture texture(5, 3, 8, 4);
    texture.padRows(2);
    ASSERT_TRUE(pr::fillTexture(texture, pr::OpaqueBlack));
    const std::vector<uint32_t> words = pictureWords(5, 3);
    pr::uploadPicture(texture, words.data());
    EXPECT_TRUE(texture.HasOpaqueAlpha());
    EXPECT_TRUE(texture.paddingUntouched());
    const std::vector<uint32_t> surface = texture.surfacePixels();
    // Word 7 is picture pixel (2, 1), found at 1 * 8 + 2 in the 8-wide surface; on an opaque
    // texture its alpha is forced to 0xFF.
    EXPECT_EQ(converted(words[7]) | 0xFF000000u, surface[size_t(1 * 8 + 2)]);
    EXPECT_EQ(0xFF000000u, surface[size_t(1 * 8 + 6)]) << "right of the picture";
    // Any other lock for writing may change alpha: the texture forgets it.
    ASSERT_NE(nullptr, texture.Lock(pr::Rect(), pr::LockReadWrite));
    texture.Unlock();
    EXPECT_FALSE(texture.HasOpaqueAlpha());
}

TEST(PictureUpload, LocksOnlyThePicturesArea) {
    // Devices upload what was locked: the surface beyond the picture stays.
    testsupport::FakeTexture texture(5, 3, 8, 4);
    const std::vector<uint32_t> words = pictureWords(5, 3);
    pr::uploadPicture(texture, words.data());
    // Exactly one lock, covering 5 x 3 at the origin rather than the whole 8 x 4 surface.
    ASSERT_EQ(1u, texture.locks.size());
    EXPECT_EQ((pr::Rect{0, 0, 5, 3}), texture.locks[0]);
}

TEST(PictureUpload, RefusedLockLeavesThePixels) {
    testsupport::FakeTexture texture(2, 2);
    texture.pixels.assign(texture.pixels.size(), Untouched);
    // The lock stays held through the whole upload and is given back only by the Unlock at the
    // end.
    ASSERT_NE(texture.Lock(pr::Rect(), pr::LockReadWrite), nullptr); // a second lock is refused
    const std::vector<uint32_t> words = pictureWords(2, 2);
    pr::uploadPicture(texture, words.data());
    EXPECT_EQ(texture.pixels, std::vector<uint32_t>(4, Untouched));
    texture.Unlock();
}

} // namespace
