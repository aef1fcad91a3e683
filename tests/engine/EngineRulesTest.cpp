// Portable rules of the engine: key names, random numbers, display modes,
// blend factors, clipping and paths.
#include "engine/DeviceRecovery.h"
#include "engine/DisplayModes.h"
#include "engine/DrawState.h"
#include "engine/Engine.h"
#include "engine/EnginePaths.h"
#include "engine/EngineRandom.h"
#include "engine/KeyNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Named codes cover mouse buttons, Enter, digits, letters, number-pad digits, function keys and
// punctuation. Unnamed codes inside the range (108, 200) and codes outside 1 to 255 (0, -1, 256)
// all give "?".
TEST(KeyNames, NamedAndUnnamedCodes) {
    struct Case {
        int key;
        const char* name;
    };
    const Case cases[] = {
        {1, "Left Mouse Button"},
        {13, "Enter"},
        {48, "0"},
        {57, "9"},
        {65, "A"},
        {90, "Z"},
        {96, "NumPad 0"},
        {105, "NumPad 9"},
        {112, "F1"},
        {123, "F12"},
        {222, "Apostrophe"},
        {108, "?"},
        {200, "?"},
        {0, "?"},
        {-1, "?"},
        {256, "?"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(c.name, engineKeyName(c.key)) << c.key;
    }
}

// The state steps as s = s * 214013 + 2531011, wrapping modulo 2^32 in uint32_t. From 12345 the
// first step gives 2644521496. integer(10, 100) folds s ^ (s >> 15) into 91 values and adds 10.
// real(-1, 2) scales the top 16 bits by 65537 / 2^32 into [0, 1), then maps that onto a span of 3.
// Each call takes one step, so the loop steps twice.
TEST(EngineRandom, FollowsItsFormula) {
    enginerandom::setState(12345);
    uint32_t s = 12345;
    for (int i = 0; i < 50; ++i) {
        s = s * 214013u + 2531011u;
        const int expected = 10 + static_cast<int>((s ^ (s >> 15)) % 91u);
        EXPECT_EQ(expected, enginerandom::integer(10, 100));
        s = s * 214013u + 2531011u;
        const float expectedReal =
            static_cast<float>(-1.0 + 3.0 * ((s >> 16) * 65537.0 / 4294967296.0));
        EXPECT_FLOAT_EQ(expectedReal, enginerandom::real(-1.0f, 2.0f));
    }
}

// With min equal to max there is one possible value, so it always comes back.
TEST(EngineRandom, DegenerateAndFullRanges) {
    enginerandom::setState(7);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(5, enginerandom::integer(5, 5));
    }
    // The whole int range must not divide by zero.
    enginerandom::integer(-2147483647 - 1, 2147483647);
}

TEST(EngineRandom, RealNeverReachesMax) {
    // A state whose upper half is 0xFFFF after the step gives the largest fraction.
    const uint32_t wanted = 0xFFFF1234u;
    // Invert s' = s * 214013 + 2531011 (214013 is odd, so it has an inverse mod 2^32).
    uint32_t inverse = 1;
    // Newton's iteration for an inverse modulo 2^32. 214013 * 1 is already 1 modulo 4, and each
    // step doubles the correct low bits, so five steps give more than 32.
    for (int i = 0; i < 5; ++i) {
        inverse *= 2u - 214013u * inverse;
    }
    // Seeding with (wanted - 2531011) * inverse makes the next step land on wanted. Its top half
    // 0xFFFF gives 0xFFFF * 65537 / 2^32 = (2^32 - 1) / 2^32, just under 1.
    enginerandom::setState((wanted - 2531011u) * inverse);
    const float value = enginerandom::real(0.0f, 1.0f);
    // The state must equal wanted, showing real took exactly one step.
    EXPECT_EQ(wanted, enginerandom::state());
    EXPECT_LT(value, 1.0f);
    EXPECT_GT(value, 0.99f);
}

TEST(DisplayModes, RanksAndNames) {
    EXPECT_EQ(4, displayFormatRank(DisplayFormatX8R8G8B8));
    EXPECT_EQ(0, displayFormatRank(20)); // R8G8B8 has no rank
    EXPECT_STREQ("A1R5G5B5", displayFormatName(DisplayFormatA1R5G5B5));
    EXPECT_STREQ("UNKNOWN", displayFormatName(0));
}

// chooseFullScreenMode returns the chosen format, or 0 for none, and writes the chosen size back
// through width and height. That is why each case passes copies. At depth 16, 32-bit formats are
// skipped. Among 16-bit formats, A1R5G5B5 ranks above X1R5G5B5, which ranks above R5G6B5.
TEST(DisplayModes, FullScreenModeSearch) {
    struct Case {
        const char* what;
        std::vector<DisplayMode> modes;
        int width, height, depth;
        uint32_t format;
        int chosenWidth, chosenHeight;
    };
    const Case cases[] = {
        {"exact size takes the best format",
         {{800, 600, DisplayFormatR5G6B5},
          {800, 600, DisplayFormatX8R8G8B8},
          {1024, 768, DisplayFormatA8R8G8B8}},
         800,
         600,
         32,
         DisplayFormatX8R8G8B8,
         800,
         600},
        {"no 32-bit format at depth 16",
         {{800, 600, DisplayFormatR5G6B5}, {800, 600, DisplayFormatX8R8G8B8}},
         800,
         600,
         16,
         DisplayFormatR5G6B5,
         800,
         600},
        {"only 32-bit formats at depth 16 give none",
         {{800, 600, DisplayFormatX8R8G8B8}},
         800,
         600,
         16,
         0,
         800,
         600},
        {"nearest size when the size is absent",
         {{640, 480, DisplayFormatX8R8G8B8},
          {1024, 768, DisplayFormatX8R8G8B8},
          {1280, 1024, DisplayFormatX8R8G8B8}},
         1000,
         700,
         32,
         DisplayFormatX8R8G8B8,
         1024,
         768},
        {"later mode wins a tie",
         {{700, 600, DisplayFormatX8R8G8B8}, {900, 600, DisplayFormatR5G6B5}},
         800,
         600,
         32,
         DisplayFormatX8R8G8B8,
         900,
         600},
        {"nearest search skips 32-bit formats at depth 16",
         {{1024, 768, DisplayFormatR5G6B5}, {1024, 768, DisplayFormatX8R8G8B8}},
         1000,
         700,
         16,
         DisplayFormatR5G6B5,
         1024,
         768},
        {"16-bit formats rank R5G6B5, X1R5G5B5, A1R5G5B5",
         {{800, 600, DisplayFormatA1R5G5B5},
          {800, 600, DisplayFormatX1R5G5B5},
          {800, 600, DisplayFormatR5G6B5}},
         800,
         600,
         16,
         DisplayFormatA1R5G5B5,
         800,
         600},
        {"X1R5G5B5 over R5G6B5",
         {{800, 600, DisplayFormatR5G6B5}, {800, 600, DisplayFormatX1R5G5B5}},
         800,
         600,
         16,
         DisplayFormatX1R5G5B5,
         800,
         600},
        {"an unranked format never wins", {{800, 600, 20}}, 800, 600, 32, 0, 800, 600},
        {"an unranked format does not displace a ranked one",
         {{800, 600, DisplayFormatR5G6B5}, {800, 600, 20}},
         800,
         600,
         32,
         DisplayFormatR5G6B5,
         800,
         600},
        {"empty list", {}, 800, 600, 32, 0, 320, 320},
    };
    for (const Case& c : cases) {
        int width = c.width;
        int height = c.height;
        EXPECT_EQ(c.format,
                  chooseFullScreenMode(c.modes.data(), c.modes.size(), width, height, c.depth))
            << c.what;
        EXPECT_EQ(c.chosenWidth, width) << c.what;
        EXPECT_EQ(c.chosenHeight, height) << c.what;
    }
}

// Per the cases, the desktop's rate is returned only when the chosen mode has the desktop's width,
// height and format, and the list has that exact mode at that rate. Every other case gives 0,
// which leaves the rate to the device. Rate 1 counts as no rate, and 75 at 1920 x 1080 is not
// listed, so both give 0.
TEST(DisplayModes, FullScreenKeepsTheDesktopsRefreshRateOnlyAtItsSize) {
    const uint32_t x8 = DisplayFormatX8R8G8B8, r5 = DisplayFormatR5G6B5;
    const std::vector<DisplayMode> modes = {
        {1920, 1080, x8, 60},  {1920, 1080, x8, 144}, {1920, 1080, r5, 60}, {800, 600, x8, 144},
        {1680, 1080, x8, 144}, {1920, 1200, x8, 75},  {1920, 1080, x8, 1},  {1600, 1080, x8, 100}};
    struct Case {
        const char* what;
        DisplayMode chosen, desktop;
        uint32_t rate;
    };
    const Case cases[] = {
        {"desktop size at a fast rate", {1920, 1080, x8}, {1920, 1080, x8, 144}, 144},
        {"desktop size at the usual rate", {1920, 1080, x8}, {1920, 1080, x8, 60}, 60},
        {"another size changes the mode anyway", {800, 600, x8}, {1920, 1080, x8, 144}, 0},
        {"rate not listed for the chosen format", {1920, 1080, r5}, {1920, 1080, x8, 144}, 0},
        {"rate not listed at all", {1920, 1080, x8}, {1920, 1080, x8, 75}, 0},
        {"desktop gives no rate", {1920, 1080, x8}, {1920, 1080, x8, 0}, 0},
        {"desktop unknown", {1920, 1080, x8}, {0, 0, 0, 0}, 0},
        {"desktop's height, another width", {1680, 1080, x8}, {1920, 1080, x8, 144}, 0},
        {"desktop's width, another height", {1920, 1200, x8}, {1920, 1080, x8, 75}, 0},
        {"rate listed only at another width", {1920, 1080, x8}, {1920, 1080, x8, 100}, 0},
        {"desktop reports the default rate 1", {1920, 1080, x8}, {1920, 1080, x8, 1}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.rate, fullScreenRefreshRate(modes.data(), modes.size(), c.chosen, c.desktop))
            << c.what;
    }
}

// The desktop's mode is found at the first, middle and last place in the list alike.
TEST(DisplayModes, DesktopsRateIsFoundWhereverTheModeIsListed) {
    const uint32_t x8 = DisplayFormatX8R8G8B8;
    const DisplayMode desktop = {1920, 1080, x8, 144};
    const DisplayMode match = {1920, 1080, x8, 144};
    const DisplayMode others[] = {{1920, 1080, x8, 60}, {1280, 720, x8, 144}};
    const std::vector<std::vector<DisplayMode>> lists = {{match, others[0], others[1]},
                                                         {others[0], match, others[1]},
                                                         {others[0], others[1], match}};
    for (size_t i = 0; i < lists.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(144u, fullScreenRefreshRate(lists[i].data(), lists[i].size(), desktop, desktop));
    }
}

// Anything under 20 hertz, including 0 and the default value 1, counts as no known rate.
TEST(DisplayModes, RatesUnderTwentyHertzAreNoRate) {
    for (int hertz : {-1, 0, 1, 2, 19}) {
        EXPECT_FALSE(isKnownRefreshRate(hertz)) << hertz;
    }
    for (int hertz : {20, 50, 60, 144}) {
        EXPECT_TRUE(isKnownRefreshRate(hertz)) << hertz;
    }
}

// start is 512 below 2^32, so from step 512 on, start + at wraps past zero; mayTry must still
// measure the 1000 ms gap correctly. After a failure at 0, the next try is allowed at 1000. After
// the success at 2000, tries at 2001 and 2002 are allowed at once. The failure at 2002 then blocks
// 2100. attempts() counts every tried call, successful or not.
TEST(DeviceRecovery, FailedRestoresAreRetriedAtMostOnceASecond) {
    struct Step {
        uint32_t at;
        bool mayTry;
        bool restores; // when tried
    };
    const uint32_t start = 0xFFFFFE00u; // across the timer's wrap
    const Step steps[] = {
        {0, true, false},    {40, false, false},   {999, false, false},
        {1000, true, false}, {1500, false, false}, {2000, true, true},
        {2001, true, true},  {2002, true, false},  {2100, false, false},
    };
    DeviceRecovery recovery;
    unsigned tries = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.at);
        EXPECT_EQ(step.mayTry, recovery.mayTry(start + step.at));
        if (step.mayTry) {
            recovery.tried(start + step.at, step.restores);
            ++tries;
        }
    }
    EXPECT_EQ(tries, recovery.attempts());
}

TEST(DeviceRecovery, AFailureWeeksAgoNeverHoldsTheNextTryBack) {
    DeviceRecovery recovery;
    recovery.tried(1000, false);
    // A day is 86,400,000 ms. Twenty-five days (2,160,000,000 ms) and 49 days (4,233,600,000 ms)
    // both exceed 2^31, yet the elapsed time must still read as long enough.
    const uint32_t day = 24u * 60 * 60 * 1000;
    EXPECT_TRUE(recovery.mayTry(1000 + 25 * day));
    EXPECT_TRUE(recovery.mayTry(1000 + 49 * day));
}

// With no factor bits the pair is source alpha and inverse source alpha. When both SrcZero and
// SrcOne are set, zero wins.
TEST(DrawState, ExplicitBlendFactors) {
    struct Case {
        int blend;
        uint32_t source, dest;
    };
    const Case cases[] = {
        {EngineBlendExplicit, BlendFactorSrcAlpha, BlendFactorInvSrcAlpha},
        {EngineBlendExplicit | EngineBlendSrcAlpha | EngineBlendDestInvSrcAlpha,
         BlendFactorSrcAlpha, BlendFactorInvSrcAlpha},
        {EngineBlendExplicit | EngineBlendSrcOne | EngineBlendDestOne, BlendFactorOne,
         BlendFactorOne},
        {EngineBlendExplicit | EngineBlendSrcZero | EngineBlendSrcOne | EngineBlendDestZero,
         BlendFactorZero, BlendFactorZero},
        {EngineBlendExplicit | EngineBlendSrcDestColour | EngineBlendDestSrcColour,
         BlendFactorDestColour, BlendFactorSrcColour},
        {EngineBlendExplicit | EngineBlendSrcInvDestColour | EngineBlendDestInvDestColour,
         BlendFactorInvDestColour, BlendFactorInvDestColour},
        {EngineBlendExplicit | EngineBlendSrcInvAlpha | EngineBlendDestSrcAlpha,
         BlendFactorInvSrcAlpha, BlendFactorSrcAlpha},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.source, explicitSourceFactor(c.blend)) << std::hex << c.blend;
        EXPECT_EQ(c.dest, explicitDestFactor(c.blend)) << std::hex << c.blend;
    }
}

// The opaque bit is added only in alpha mode (colour add included), and only when every vertex has
// alpha 0xFF. The last vertex alone differs in some cases, to show it is checked too. Additive and
// explicit blends come back unchanged.
TEST(DrawState, QuadOverAnOpaqueTextureBlendsOnlyWhenItCouldShowWhatLiesUnder) {
    struct Case {
        const char* what;
        int blend;
        uint32_t colour;     // of every vertex
        uint32_t lastColour; // of the bottom-left one
        int expected;
    };
    const Case cases[] = {
        {"opaque, alpha mode", EngineBlendDefault, 0xFFFFFFFF, 0xFFFFFFFF,
         EngineBlendDefault | EngineBlendOpaque},
        {"opaque, tinted, colour added", EngineBlendAlpha | EngineBlendColourAdd, 0xFF204060,
         0xFF204060, EngineBlendAlpha | EngineBlendColourAdd | EngineBlendOpaque},
        {"one vertex faded", EngineBlendDefault, 0xFFFFFFFF, 0xFEFFFFFF, EngineBlendDefault},
        {"all faded", EngineBlendDefault, 0x80FFFFFF, 0x80FFFFFF, EngineBlendDefault},
        {"additive", 0, 0xFFFFFFFF, 0xFFFFFFFF, 0},
        {"explicit factors", EngineBlendExplicit | EngineBlendSrcOne | EngineBlendDestOne,
         0xFFFFFFFF, 0xFFFFFFFF, EngineBlendExplicit | EngineBlendSrcOne | EngineBlendDestOne},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EngineQuad quad = {};
        quad.blend = c.blend;
        for (EngineVertex& vertex : quad.v) {
            vertex.colour = c.colour;
        }
        quad.v[3].colour = c.lastColour;
        EXPECT_EQ(c.expected, blendForOpaqueTexture(quad));
    }
}

// A rectangle is cut to the 800 x 600 area, and a zero size means the whole area. For (-10, -10,
// 50, 50), the right and bottom edges at 40 are kept. A rectangle wholly outside keeps a position
// but gets no width: (-100, 10, 50, 10) ends at -50, so its width becomes 0.
TEST(DrawState, ClipRectangleStaysInsideTheReferenceArea) {
    struct Case {
        int x, y, w, h;
        ClipViewport expected;
    };
    const Case cases[] = {
        {-10, -10, 50, 50, {0, 0, 40, 40}},     {0, 0, 0, 0, {0, 0, 800, 600}},
        {780, 590, 50, 50, {780, 590, 20, 10}}, {-100, 10, 50, 10, {0, 10, 0, 10}},
        {900, 700, 10, 10, {900, 700, 0, 0}},
    };
    for (const Case& c : cases) {
        const ClipViewport v = clipViewport(c.x, c.y, c.w, c.h, 800, 600);
        EXPECT_EQ(c.expected.x, v.x);
        EXPECT_EQ(c.expected.y, v.y);
        EXPECT_EQ(c.expected.w, v.w) << c.x << "," << c.y;
        EXPECT_EQ(c.expected.h, v.h) << c.x << "," << c.y;
    }
}

// A null name gives the base folder. Relative names are joined to it, with '/' turned into '\'.
// Names with a drive letter or a leading slash are used without the base.
TEST(EnginePaths, Resolve) {
    struct Case {
        const char* name;
        const char* expected;
    };
    const Case cases[] = {
        {nullptr, "C:\\app\\"},         {"data/fonts/a.fnt", "C:\\app\\data\\fonts\\a.fnt"},
        {"D:/x/y.ini", "D:\\x\\y.ini"}, {"\\abs\\file", "\\abs\\file"},
        {"/abs/file", "\\abs\\file"},   {"a", "C:\\app\\a"},
    };
    char out[enginepaths::maxPath];
    for (const Case& c : cases) {
        EXPECT_TRUE(enginepaths::resolve("C:\\app\\", c.name, out, sizeof(out)));
        EXPECT_STREQ(c.expected, out);
    }
}

TEST(EnginePaths, OverlongResultsAreRefusedNotCut) {
    char out[enginepaths::maxPath];
    const std::string longName(260 - 7, 'x'); // 7 + 253 + terminator: one too many
    // A refused result leaves the output empty rather than holding a cut path, and a name one
    // character shorter fits.
    EXPECT_FALSE(enginepaths::resolve("C:\\app\\", longName.c_str(), out, sizeof(out)));
    EXPECT_STREQ("", out);
    EXPECT_TRUE(enginepaths::resolve("C:\\app\\", longName.substr(1).c_str(), out, sizeof(out)));
    // packName turns '/' into '\' and upper-cases the name. It refuses a 260-character name.
    EXPECT_FALSE(enginepaths::packName(std::string(260, 'a').c_str(), out, sizeof(out)));
    EXPECT_TRUE(enginepaths::packName("data/Sub/file.PNG", out, sizeof(out)));
    EXPECT_STREQ("DATA\\SUB\\FILE.PNG", out);
}

// An 8-byte buffer holds 7 characters and the terminator. Longer text is cut to those 7,
// terminated, and reported with false.
TEST(EnginePaths, BoundedCopyCutsAndTerminates) {
    char out[8];
    EXPECT_TRUE(enginepaths::copyBounded(out, sizeof(out), "1234567"));
    EXPECT_STREQ("1234567", out);
    EXPECT_FALSE(enginepaths::copyBounded(out, sizeof(out), "123456789"));
    EXPECT_STREQ("1234567", out);
}

} // namespace
