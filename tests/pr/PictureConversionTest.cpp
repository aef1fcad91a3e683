/*
 * Tests the routines that turn packed luma, Cb and Cr words into 4-byte B, G, R, A pixels that
 * either keep the destination's alpha or force it opaque. Single pixels go through the scalar or
 * the SSE2 routine, chosen by the test parameter, and are checked against hand-worked values.
 * Whole rows of every triple then check that SSE2 and scalar agree, and that the opaque routines
 * match keeping alpha over alpha 255. Further cases cover row lengths around the SSE2 step of
 * four, and check that picture and scaled-picture conversion write only their own area of a wider
 * surface.
 */
#include "pr/PictureConversion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Packs one source word with Cr in the low byte, Cb in bits 8-15, Y in bits 16-23 and a top byte
// the routines must ignore; word(235, 128, 128) is 0x00EB8080.
uint32_t word(int y, int cb, int cr, int ignored = 0) {
    return uint32_t(cr) | uint32_t(cb) << 8 | uint32_t(y) << 16 | uint32_t(ignored) << 24;
}

// B, G, R and the kept alpha of one converted pixel.
struct Bgra {
    int b, g, r, a;
};

// Converts one word over a destination pixel whose colour bytes start as 1, 2, 3, so a skipped
// byte would show, and whose alpha byte is the one that must be kept.
Bgra convertOne(uint32_t source, uint8_t alpha, bool sse2) {
    uint8_t pixel[4] = {1, 2, 3, alpha};
    if (sse2) {
        // The SSE2 routine takes four pixels a step; give it a full step.
        uint32_t sources[4] = {source, source, source, source};
        uint8_t pixels[16];
        for (int i = 0; i < 16; i += 4) {
            std::memcpy(pixels + i, pixel, 4);
        }
        pr::convertRowSSE2(sources, 4, pixels);
        // Every lane got the same input and destination, so the first pixel stands for all four.
        std::memcpy(pixel, pixels, 4);
    } else {
        pr::convertRowScalar(&source, 1, pixel);
    }
    return {pixel[0], pixel[1], pixel[2], pixel[3]};
}

// The bool parameter picks the routine: true runs the SSE2 routine, false the scalar one.
class PictureConversion : public ::testing::TestWithParam<bool> {};

TEST_P(PictureConversion, FollowsTheFormulaAndClampsBothWays) {
    struct Case {
        const char* what;
        int y, cb, cr;
        Bgra expected;
    };
    // Expected values are B, G, R, A; with Cb and Cr at 128 the result is grey, e.g. MidGrey gives
    // 298*110 + 128 = 32908, and 32908 >> 8 = 128 in all three channels.
    const Case cases[] = {
        {"BlackAtLuma16", 16, 128, 128, {0, 0, 0, 0x5A}},
        {"WhiteAt235AfterClamping", 235, 128, 128, {255, 255, 255, 0x5A}},
        {"BelowBlackClampsTo0", 0, 128, 128, {0, 0, 0, 0x5A}},
        {"AboveWhiteClampsTo255", 255, 128, 128, {255, 255, 255, 0x5A}},
        // (298*65 + 128) >> 8 = 76; red (409*112 + 19498) >> 8 = 255 after clamping,
        // green (19498 - 100*-38 - 208*112) >> 8 = -16 -> 0, blue (19498 + 516*-38) >> 8 = -1 -> 0.
        {"SaturatedRed", 81, 90, 240, {0, 0, 255, 0x5A}},
        {"MidGrey", 126, 128, 128, {128, 128, 128, 0x5A}},
        {"AllThreeInRange", 100, 150, 120, {142, 96, 85, 0x5A}},
        {"NegativeBlueClampsTo0", 60, 100, 160, {0, 36, 102, 0x5A}},
        // On the shift's steps: blue and green sums exact multiples of 256, red just
        // short of one, so a coefficient or the rounding off by one moves a byte.
        // y 140, Cb -30, Cr 31: luma 298*140 + 128 = 41848; blue 41848 - 516*30 =
        // 26368 = 103*256; green 41848 + 100*30 - 208*31 = 38400 = 150*256; red
        // 41848 + 409*31 = 54527 = 213*256 - 1.
        {"OnTheStepsWithCbBelowTheMiddle", 156, 98, 159, {103, 150, 212, 0x5A}},
        // y 152, Cb 36, Cr -66: luma 45424; blue 45424 + 516*36 = 64000 = 250*256;
        // green 45424 - 100*36 + 208*66 = 55552 = 217*256; red 45424 - 409*66 =
        // 18430 = 72*256 - 2.
        {"OnTheStepsWithCbAboveTheMiddle", 168, 164, 62, {250, 217, 71, 0x5A}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The top byte is 0xEE in every case, so an unchanged alpha of 0x5A also shows that the
        // ignored byte reaches no channel.
        Bgra out = convertOne(word(c.y, c.cb, c.cr, 0xEE), 0x5A, GetParam());
        EXPECT_EQ(out.b, c.expected.b);
        EXPECT_EQ(out.g, c.expected.g);
        EXPECT_EQ(out.r, c.expected.r);
        EXPECT_EQ(out.a, c.expected.a) << "alpha must stay as it was";
    }
}

INSTANTIATE_TEST_SUITE_P(Routines, PictureConversion, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "SSE2" : "Scalar";
                         });

// Runs 256 rows of 65536 pixels, so all 16,777,216 (Y, Cb, Cr) triples go through both routines.
TEST(PictureConversionRoutines, SSE2AndScalarGiveTheSameBytesForEveryTriple) {
    if (!pr::hasSSE2Routine()) {
        GTEST_SKIP() << "this build has no SSE2 routine";
    }
    // One row per luma value: 65536 (Cb, Cr) pairs, the ignored byte and the
    // destination alpha varying too.
    const int count = 1 << 16;
    std::vector<uint32_t> source(count);
    std::vector<uint8_t> scalar(size_t(count) * 4), sse2(size_t(count) * 4);
    for (int y = 0; y < 256; ++y) {
        for (int i = 0; i < count; ++i) {
            // i >> 8 is Cb and i & 0xFF is Cr, so i walks every pair, while the ignored byte
            // varies as (i * 7) & 0xFF.
            source[i] = word(y, i >> 8, i & 0xFF, (i * 7) & 0xFF);
        }
        for (size_t i = 0; i < scalar.size(); ++i) {
            // Both destinations start identical but differ from byte to byte and from row to row,
            // so the kept alpha is compared over many values.
            scalar[i] = sse2[i] = uint8_t(i * 13 + y);
        }
        pr::convertRowScalar(source.data(), count, scalar.data());
        pr::convertRowSSE2(source.data(), count, sse2.data());
        // ASSERT stops at the first luma that differs instead of reporting every failing row after
        // it.
        ASSERT_EQ(0, std::memcmp(scalar.data(), sse2.data(), scalar.size())) << "luma " << y;
    }
}

TEST(PictureConversionRoutines, OpaqueRoutinesGiveTheSameColoursWithAlpha255) {
    // Keeping alpha over rows of alpha 255 is what the opaque routines must
    // give, whatever the rows held before.
    const int count = 1 << 16;
    std::vector<uint32_t> source(count);
    std::vector<uint8_t> kept(size_t(count) * 4), scalar(kept.size()), sse2(kept.size());
    for (int y = 0; y < 256; ++y) {
        for (int i = 0; i < count; ++i) {
            source[i] = word(y, i >> 8, i & 0xFF, (i * 7) & 0xFF);
        }
        for (size_t i = 0; i < kept.size(); ++i) {
            // kept starts with colour 0 and alpha 0xFF, while the opaque destinations start with
            // varied bytes, so they must write alpha 0xFF themselves to match.
            kept[i] = i % 4 == 3 ? 0xFF : 0;
            scalar[i] = sse2[i] = uint8_t(i * 13 + y);
        }
        pr::convertRowScalar(source.data(), count, kept.data());
        pr::convertRowOpaqueScalar(source.data(), count, scalar.data());
        pr::convertRowOpaqueSSE2(source.data(), count, sse2.data());
        ASSERT_EQ(0, std::memcmp(kept.data(), scalar.data(), kept.size())) << "luma " << y;
        ASSERT_EQ(0, std::memcmp(kept.data(), sse2.data(), kept.size())) << "luma " << y;
    }
}

TEST(PictureConversionRoutines, RowsOfAnyLengthConvertEveryPixelAndNothingBeyond) {
    struct Routine {
        const char* name;
        void (*convert)(const uint32_t*, int, uint8_t*);
    };
    const Routine routines[] = {{"KeepingAlpha", pr::convertRowSSE2},
                                {"Opaque", pr::convertRowOpaqueSSE2}};
    for (const Routine& routine : routines) {
        // Counts 0 to 17 cover an empty row, rows shorter than one SSE2 step of four, the exact
        // multiples 4, 8, 12 and 16, and each remainder after them.
        for (int count = 0; count <= 17; ++count) {
            SCOPED_TRACE(testing::Message() << routine.name << " " << count);
            std::vector<uint32_t> source(size_t(count), word(235, 128, 128));
            // One pixel more than the row, filled with 0x11, catches any write past the end.
            std::vector<uint8_t> pixels(size_t(count + 1) * 4, 0x11);
            routine.convert(source.data(), count, pixels.data());
            for (int i = 0; i < count; ++i) {
                // White converts to blue 0xFF, so the first byte of each pixel shows that it was
                // written.
                EXPECT_EQ(pixels[size_t(i) * 4], 0xFF);
            }
            EXPECT_EQ(pixels[size_t(count) * 4], 0x11) << "wrote past the row";
        }
    }
}

// A 3 x 2 picture into a surface 5 pixels wide: the rest of each row stays.
TEST(PictureConversionRoutines, PictureKeepsTheSurfaceRightOfIt) {
    const uint32_t white = word(235, 128, 128), black = word(16, 128, 128);
    const uint32_t picture[6] = {white, black, white, black, white, black};
    std::vector<uint32_t> surface(10, 0x12345678);
    // The pitch is in bytes: 5 pixels of 4 bytes each, so the second picture row starts at surface
    // pixel 5.
    pr::convertPicture(picture, 3, 2, reinterpret_cast<uint8_t*>(surface.data()), 5 * 4);
    // Read as words on a little-endian machine the top byte is alpha, so the surface's 0x12 stays,
    // white gives 0x12FFFFFF and black 0x12000000, while pixels 3, 4, 8 and 9 keep 0x12345678.
    const std::vector<uint32_t> expected = {0x12FFFFFF, 0x12000000, 0x12FFFFFF, 0x12345678,
                                            0x12345678, 0x12000000, 0x12FFFFFF, 0x12000000,
                                            0x12345678, 0x12345678};
    EXPECT_EQ(surface, expected);
}

// A picture larger than the texture is scaled into it, never past it.
TEST(PictureConversionRoutines, ScaledPictureFillsTheSmallerAreaAndNothingMore) {
    // 8 x 6 into 4 x 3 halves each side; surface rows are 5 pixels wide and there is one row more
    // than the target, so writes outside the target area would show.
    const int width = 8, height = 6, toWidth = 4, toHeight = 3, pitchPixels = 5;
    std::vector<uint32_t> picture(size_t(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Left half white, right half black: the halves must survive scaling.
            picture[size_t(y) * width + x] =
                x < width / 2 ? word(235, 128, 128) : word(16, 128, 128);
        }
    }
    std::vector<uint32_t> surface(size_t(pitchPixels) * (toHeight + 1), 0xAB000000);
    pr::convertPictureScaled(picture.data(), width, height,
                             reinterpret_cast<uint8_t*>(surface.data()), pitchPixels * 4, toWidth,
                             toHeight);
    for (int y = 0; y <= toHeight; ++y) {
        for (int x = 0; x < pitchPixels; ++x) {
            SCOPED_TRACE(testing::Message() << "x " << x << " y " << y);
            uint32_t expected = 0xAB000000;
            if (y < toHeight && x < toWidth) {
                // Target columns 0 and 1 come from the white left half and columns 2 and 3 from
                // the black right half, with the surface's alpha 0xAB kept.
                expected = x < toWidth / 2 ? 0xABFFFFFF : 0xAB000000;
            }
            EXPECT_EQ(surface[size_t(y) * pitchPixels + x], expected);
        }
    }
}

} // namespace
