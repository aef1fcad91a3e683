// Graphics of the real engine under Wine's Direct3D 8: batching observed
// through the engine's draw-call count, blend modes checked by reading the
// lockable back buffer, clipping, render targets, textures and screenshots.
#include "tests/support/EngineFixtureWin32.h"

#include "engine/BatcherDX8.h"
#include "engine/GraphicsDeviceDX8.h"
#include "tests/support/Files.h"
#include "tests/support/ImageFixtures.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace enginetest {
namespace {

// Each test of the three aliases below starts from an engine that the base fixture has set up and
// initiated; if initiate fails, the assertion in SetUp ends the test before its body runs.
class EngineGraphicsTest : public EngineWin32Test {
protected:
    void SetUp() override {
        EngineWin32Test::SetUp();
        ASSERT_TRUE(initiate());
    }

    // Builds a quad with corners clockwise from the top left, each carrying the whole texture:
    // quad(1, 1, 3, 3) gives (1, 1) at texel (0, 0), (3, 1) at (1, 0), (3, 3) at (1, 1) and (1, 3)
    // at (0, 1), all at depth 0.5 and in one colour.
    static EngineQuad quad(float left, float top, float right, float bottom, uint32_t colour,
                           EngineTexture texture, int blend) {
        // Zeroing first leaves the second layer empty: texture2, its coordinates and its offsets
        // stay zero unless a test sets them.
        EngineQuad q = {};
        const float xs[4] = {left, right, right, left};
        const float ys[4] = {top, top, bottom, bottom};
        for (int i = 0; i < 4; ++i) {
            q.v[i].x = xs[i];
            q.v[i].y = ys[i];
            q.v[i].z = 0.5f;
            q.v[i].colour = colour;
            q.v[i].tu = (i == 1 || i == 2) ? 1.0f : 0.0f;
            q.v[i].tv = (i >= 2) ? 1.0f : 0.0f;
        }
        q.texture = texture;
        q.blend = blend;
        // A second-layer scale of 1 is neutral: a layered test that sets only scaleX2 keeps the
        // vertical scale at 1, which gives the 64 / 8 / 1 below.
        q.scaleX2 = q.scaleY2 = 1.0f;
        return q;
    }

    // A 1 x 1 texture of one colour.
    EngineTexture solidTexture(uint32_t colour) {
        EngineTexture texture = engine->Gfx_CreateTexture(1, 1);
        EXPECT_NE(nullptr, texture);
        // EXPECT rather than ASSERT here and above: gtest's ASSERT macros return from the
        // function, which works only in one returning void. A failed lock leaves the pixel
        // unwritten, and the texture is still returned.
        uint32_t* pixel = engine->Gfx_LockTexture(texture, false, 0, 0, 0, 0);
        EXPECT_NE(nullptr, pixel);
        if (pixel != nullptr) {
            *pixel = colour;
            engine->Gfx_UnlockTexture(texture);
        }
        return texture;
    }

    // The value read back holds red, green and blue as 0xRRGGBB with a zero top byte, which is why
    // the exact checks below compare against values like 0xFFFFFF.
    uint32_t pixelAt(int x, int y) { return backBufferPixel(x, y); }
};

using EngineBatchingWin32 = EngineGraphicsTest;
using EngineDrawingWin32 = EngineGraphicsTest;
using EngineTexturesWin32 = EngineGraphicsTest;

// Checks blue, green and red, at shifts 0, 8 and 16, each within 3 of the expected byte, and never
// the top byte: 0x418022 passes for 0x408020, while 0x448020 fails on red by 4.
void expectNear(uint32_t expected, uint32_t actual, const char* what) {
    for (int shift = 0; shift <= 16; shift += 8) {
        const int e = (expected >> shift) & 0xFF;
        const int a = (actual >> shift) & 0xFF;
        EXPECT_LE(std::abs(e - a), 3)
            << what << std::hex << ": expected " << expected << " got " << actual;
    }
}

// Primitives of one kind and blend share a draw call until the batch is full: 1000 quads of 4
// vertices, 2000 lines of 2 or 1333 triangles of 3, each within 4000 vertices. One more starts a
// second call holding just that one, which for a quad is 2 triangles.
TEST_F(EngineBatchingWin32, EqualPrimitivesShareADrawCallUpToTheBatchLimit) {
    struct Case {
        const char* what;
        int kind;
        int count;
        unsigned drawCalls;
        UINT lastPrimitives;
    };
    const Case cases[] = {
        {"1000 quads", EnginePrimQuads, 1000, 1, 2000},
        {"1001 quads", EnginePrimQuads, 1001, 2, 2},
        {"2000 lines", EnginePrimLines, 2000, 1, 2000},
        {"2001 lines", EnginePrimLines, 2001, 2, 1},
        {"1333 triangles", EnginePrimTriangles, 1333, 1, 1333},
        {"1334 triangles", EnginePrimTriangles, 1334, 2, 1},
    };
    const EngineQuad q = quad(1, 1, 3, 3, 0xFFFFFFFF, nullptr, EngineBlendDefault);
    // An all-zero triangle with the default blend: only the count of calls and primitives matters
    // here, not what reaches the screen.
    EngineTriangle t = {};
    t.blend = EngineBlendDefault;
    for (const Case& c : cases) {
        // Each case opens its own scene and counts only the calls it adds; Gfx_EndScene draws what
        // is still batched, so the last batch's primitive count is read after it.
        ASSERT_TRUE(engine->Gfx_BeginScene(nullptr));
        const unsigned before = engine->graphics().stats().drawCalls;
        for (int i = 0; i < c.count; ++i) {
            if (c.kind == EnginePrimQuads) {
                engine->Gfx_DrawQuad(&q, 0);
            } else if (c.kind == EnginePrimLines) {
                engine->Gfx_DrawLine(1, 1, 5, 5, 0xFFFFFFFF, 0.5f);
            } else {
                engine->Gfx_DrawTriangle(&t);
            }
        }
        engine->Gfx_EndScene();
        EXPECT_EQ(c.drawCalls, engine->graphics().stats().drawCalls - before) << c.what;
        EXPECT_EQ(c.lastPrimitives, engine->graphics().stats().lastPrimitives) << c.what;
    }
}

// A layered quad is held in the batch without a draw call; the untextured line that follows must
// draw it first, unbind both texture stages and go back to the default blend, and the line itself
// is drawn only by Gfx_EndScene.
TEST_F(EngineBatchingWin32, LineAfterTexturedQuadFlushesAndUnbindsBothStages) {
    EngineTexture texture = solidTexture(0xFFFFFFFF);
    EngineTexture texture2 = solidTexture(0xFFFFFFFF);
    ASSERT_TRUE(engine->Gfx_BeginScene(nullptr));
    EngineQuad q = quad(0, 0, 4, 4, 0xFFFFFFFF, texture, EngineBlendColourAdd | EngineBlendAlpha);
    q.texture2 = texture2;
    q.v[1].tu2 = q.v[2].tu2 = 1.0f;
    q.v[2].tv2 = q.v[3].tv2 = 1.0f;
    const unsigned before = engine->graphics().stats().drawCalls;
    engine->Gfx_DrawQuadLayered(&q);
    EXPECT_EQ(before, engine->graphics().stats().drawCalls);
    engine->Gfx_DrawLine(0, 0, 5, 5, 0xFFFFFFFF, 0.5f);
    EXPECT_EQ(before + 1, engine->graphics().stats().drawCalls);
    // A non-null start value, so that a GetTexture that wrote nothing could not pass the null
    // checks below.
    IDirect3DBaseTexture8* bound = reinterpret_cast<IDirect3DBaseTexture8*>(1);
    engineDevice()->GetTexture(0, &bound);
    EXPECT_EQ(nullptr, bound);
    engineDevice()->GetTexture(1, &bound);
    EXPECT_EQ(nullptr, bound);
    EXPECT_EQ(EngineBlendDefault, engine->batcher().blendMode());
    engine->Gfx_EndScene();
    EXPECT_EQ(before + 2, engine->graphics().stats().drawCalls);
    engine->Gfx_FreeTexture(texture);
    engine->Gfx_FreeTexture(texture2);
}

// Outside a scene, drawing is dropped and no batch can begin; inside one, a second Gfx_BeginScene
// fails with an error text, and a batch filled by hand with one quad is drawn as one call of 2
// triangles.
TEST_F(EngineBatchingWin32, OutsideASceneNothingIsDrawn) {
    const unsigned before = engine->graphics().stats().drawCalls;
    engine->Gfx_DrawLine(0, 0, 5, 5, 0xFFFFFFFF, 0.5f);
    const EngineQuad q = quad(0, 0, 4, 4, 0xFFFFFFFF, nullptr, EngineBlendDefault);
    engine->Gfx_DrawQuad(&q, 0);
    int maxCount = -1;
    EXPECT_EQ(nullptr, engine->Gfx_BeginBatch(EnginePrimQuads, nullptr, nullptr, 2, &maxCount));
    EXPECT_EQ(before, engine->graphics().stats().drawCalls);

    ASSERT_TRUE(engine->Gfx_BeginScene(nullptr));
    EXPECT_FALSE(engine->Gfx_BeginScene(nullptr));
    EXPECT_STREQ("Gfx_BeginScene: Scene is already being rendered", engine->System_GetLastError());
    EngineVertex* vertices =
        engine->Gfx_BeginBatch(EnginePrimQuads, nullptr, nullptr, EngineBlendDefault, &maxCount);
    ASSERT_NE(nullptr, vertices);
    // The same 1000-quad limit as in the batching cases.
    EXPECT_EQ(1000, maxCount);
    memcpy(vertices, q.v, sizeof(q.v));
    // The count is in quads, not vertices: the four vertices copied above make one quad.
    engine->Gfx_EndBatch(1);
    engine->Gfx_EndScene();
    EXPECT_EQ(before + 1, engine->graphics().stats().drawCalls);
    EXPECT_EQ(2u, engine->graphics().stats().lastPrimitives);
}

// A 50% grey texture (0x80) under each blend, over a cleared background. Multiply halves 0x80FF40
// to 0x408020; colour add clamps 0x80 + 0x80 and 0xFF + 0x80 to 0xFF, and 0x40 + 0x80 gives 0xC0;
// additive adds 0x408020 to 0x204060 for 0x60C080; half alpha mixes those two evenly to 0x306040;
// half alpha additive adds 0x204010 for 0x408070; zero with source colour multiplies 0x808080 by
// 0x408020 to 0x204010.
TEST_F(EngineDrawingWin32, BlendModesByPixel) {
    EngineTexture grey = solidTexture(0xFF808080);
    struct Case {
        const char* what;
        int blend;
        uint32_t vertexColour;
        uint32_t background;
        uint32_t expected;
    };
    const Case cases[] = {
        {"multiply, alpha blend", EngineBlendAlpha, 0xFF80FF40, 0xFF000000, 0x408020},
        {"add, alpha blend", EngineBlendColourAdd | EngineBlendAlpha, 0xFF80FF40, 0xFF000000,
         0xFFFFC0},
        {"multiply, additive", 0, 0xFF80FF40, 0xFF204060, 0x60C080},
        {"half alpha blend", EngineBlendAlpha, 0x8080FF40, 0xFF204060, 0x306040},
        {"half alpha additive", 0, 0x8080FF40, 0xFF204060, 0x408070},
        {"explicit one, one ignores alpha",
         EngineBlendExplicit | EngineBlendSrcOne | EngineBlendDestOne, 0x8080FF40, 0xFF204060,
         0x60C080},
        {"explicit zero, source colour",
         EngineBlendExplicit | EngineBlendSrcZero | EngineBlendDestSrcColour, 0xFF80FF40,
         0xFF808080, 0x204010},
        // The recorded explicit mode says nothing about bits 1, 2 and 4.
        {"additive after an explicit mode", 0, 0x8080FF40, 0xFF204060, 0x408070},
        // An opaque quad is written as it is: no blending, no alpha test.
        {"opaque", EngineBlendAlpha | EngineBlendOpaque, 0xFF80FF40, 0xFF204060, 0x408020},
        {"opaque ignores even alpha 0", EngineBlendAlpha | EngineBlendOpaque, 0x0080FF40,
         0xFF204060, 0x408020},
        {"half alpha blend after an opaque quad", EngineBlendAlpha, 0x8080FF40, 0xFF204060,
         0x306040},
        {"alpha 0 after an opaque quad is tested away", EngineBlendAlpha, 0x0080FF40, 0xFF204060,
         0x204060},
        {"explicit one, one after an opaque quad",
         EngineBlendExplicit | EngineBlendSrcOne | EngineBlendDestOne, 0x8080FF40, 0xFF204060,
         0x60C080},
        {"opaque after an explicit mode", EngineBlendAlpha | EngineBlendOpaque, 0x0080FF40,
         0xFF204060, 0x408020},
    };
    // The cases run in order on one engine, and those named "after" depend on the mode left by the
    // case before them, so they cannot be reordered or run alone.
    for (const Case& c : cases) {
        ASSERT_TRUE(engine->Gfx_BeginScene(nullptr));
        engine->Gfx_Clear(c.background);
        const EngineQuad q = quad(10, 10, 30, 30, c.vertexColour, grey, c.blend);
        engine->Gfx_DrawQuad(&q, 0);
        engine->Gfx_EndScene();
        expectNear(c.expected, pixelAt(20, 20), c.what);
        // (40, 40) lies outside the quad from 10 to 30, so it must still show the cleared
        // background.
        expectNear(c.background & 0xFFFFFF, pixelAt(40, 40), c.what);
    }
    engine->Gfx_FreeTexture(grey);
}

TEST_F(EngineDrawingWin32, LinesAreDrawnWithoutTexture) {
    EngineTexture grey = solidTexture(0xFF808080);
    ASSERT_TRUE(engine->Gfx_BeginScene(nullptr));
    engine->Gfx_Clear(0xFF000000);
    const EngineQuad q = quad(50, 50, 60, 60, 0xFFFFFFFF, grey, EngineBlendDefault);
    engine->Gfx_DrawQuad(&q, 0);
    // Integer coordinates are pixel edges for lines: half a pixel down hits row 20 squarely.
    engine->Gfx_DrawLine(5, 20.5f, 45, 20.5f, 0xFF00FF00, 0.5f);
    engine->Gfx_EndScene();
    // If the grey texture were still bound, the line would be halved to about 0x008000.
    expectNear(0x00FF00, pixelAt(25, 20), "full green line, not multiplied by grey");
    engine->Gfx_FreeTexture(grey);
}

// The clip rectangle is given as position and size: -10 + 50 puts its right and bottom edges at
// 40, and cutting it to the screen moves its corner to (0, 0), leaving 40 each way. All zeros
// restore the whole screen.
TEST_F(EngineDrawingWin32, ClipRectangleIsCutToTheScreen) {
    ASSERT_TRUE(engine->Gfx_BeginScene(nullptr));
    engine->Gfx_SetClipRect(-10, -10, 50, 50);
    D3DVIEWPORT8 viewport;
    engineDevice()->GetViewport(&viewport);
    EXPECT_EQ(0u, viewport.X);
    EXPECT_EQ(0u, viewport.Y);
    EXPECT_EQ(40u, viewport.Width);
    EXPECT_EQ(40u, viewport.Height);
    engine->Gfx_Clear(0xFF000000);
    const EngineQuad q = quad(0, 0, 100, 100, 0xFFFFFFFF, nullptr, EngineBlendDefault);
    engine->Gfx_DrawQuad(&q, 0);
    // The quad is still in the batch here, and (60, 60) ends black: changing the clip rectangle
    // draws what is pending under the old viewport first.
    engine->Gfx_SetClipRect(0, 0, 0, 0);
    engineDevice()->GetViewport(&viewport);
    EXPECT_EQ(static_cast<DWORD>(engine->System_GetNumber(ScreenWidth)), viewport.Width);
    engine->Gfx_EndScene();
    EXPECT_EQ(0xFFFFFFu, pixelAt(20, 20));
    EXPECT_EQ(0u, pixelAt(60, 60)) << "outside the clip rectangle";
}

// Drawing into a render target ends without a present; only the screen scene presents, and its
// quad shows the target's red through the target's texture.
TEST_F(EngineDrawingWin32, RenderTargetIsDrawnWithoutPresenting) {
    EngineTarget* target = engine->Gfx_CreateTarget(64, 64, true);
    ASSERT_NE(nullptr, target);
    EXPECT_EQ(64, engine->Gfx_TextureWidth(engine->Gfx_GetTargetTexture(target), false));
    const unsigned presents = engine->graphics().stats().presents;
    ASSERT_TRUE(engine->Gfx_BeginScene(target));
    engine->Gfx_Clear(0xFFFF0000);
    engine->Gfx_EndScene();
    EXPECT_EQ(presents, engine->graphics().stats().presents);

    ASSERT_TRUE(engine->Gfx_BeginScene(nullptr));
    engine->Gfx_Clear(0xFF000000);
    const EngineQuad q =
        quad(0, 0, 64, 64, 0xFFFFFFFF, engine->Gfx_GetTargetTexture(target), EngineBlendDefault);
    engine->Gfx_DrawQuad(&q, 0);
    engine->Gfx_EndScene();
    EXPECT_EQ(presents + 1, engine->graphics().stats().presents);
    expectNear(0xFF0000, pixelAt(32, 32), "target contents on screen");
    engine->Gfx_FreeTarget(target);
    // A null target has no texture.
    EXPECT_EQ(nullptr, engine->Gfx_GetTargetTexture(nullptr));
}

// Only a frame wait of 0 reads the frame back before presenting, once; 40 and -1 do not. In every
// case pixelAt still finds the cleared green.
TEST_F(EngineDrawingWin32, OnlyAFrameWithoutIdleTimeIsReadBackBeforeItsPresent) {
    struct Case {
        int frameWait;
        unsigned readBacks;
    };
    const Case cases[] = {{0, 1}, {40, 0}, {-1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frameWait);
        engine->System_SetNumber(FrameWait, c.frameWait);
        const unsigned presents = engine->graphics().stats().presents,
                       readBacks = engine->graphics().stats().readBacks;
        ASSERT_TRUE(engine->Gfx_BeginScene(nullptr));
        engine->Gfx_Clear(0xFF00FF00);
        engine->Gfx_EndScene();
        EXPECT_EQ(presents + 1, engine->graphics().stats().presents);
        EXPECT_EQ(readBacks + c.readBacks, engine->graphics().stats().readBacks);
        EXPECT_EQ(0x00FF00u, pixelAt(10, 10)) << "the frame is on screen either way";
    }
    // Sets back the value the first case ran with.
    engine->System_SetNumber(FrameWait, 0);
}

// After the current target is freed, the next scene without a target must clear and draw to the
// screen; white at (120, 120) shows the quad placed in screen coordinates.
TEST_F(EngineDrawingWin32, SceneAfterFreeingTheCurrentTargetDrawsToTheScreen) {
    EngineTarget* target = engine->Gfx_CreateTarget(64, 64, false);
    ASSERT_NE(nullptr, target);
    ASSERT_TRUE(engine->Gfx_BeginScene(target));
    engine->Gfx_Clear(0xFFFF0000);
    engine->Gfx_EndScene();
    engine->Gfx_FreeTarget(target);

    ASSERT_TRUE(engine->Gfx_BeginScene(nullptr));
    engine->Gfx_Clear(0xFF0000FF);
    const EngineQuad q = quad(100, 100, 140, 140, 0xFFFFFFFF, nullptr, EngineBlendDefault);
    engine->Gfx_DrawQuad(&q, 0);
    engine->Gfx_EndScene();
    EXPECT_EQ(0x0000FFu, pixelAt(300, 300)) << "cleared";
    EXPECT_EQ(0xFFFFFFu, pixelAt(120, 120)) << "drawn with the screen's projection";
}

// A target made before restoreDevice must still take drawing afterwards: its new green, and not
// the red from before the restore, reaches the screen.
TEST_F(EngineDrawingWin32, TargetIsDrawnIntoAfterADeviceRestore) {
    EngineTarget* target = engine->Gfx_CreateTarget(64, 64, false);
    ASSERT_NE(nullptr, target);
    ASSERT_TRUE(engine->Gfx_BeginScene(target));
    engine->Gfx_Clear(0xFFFF0000);
    engine->Gfx_EndScene();
    ASSERT_TRUE(engine->restoreDevice());

    ASSERT_TRUE(engine->Gfx_BeginScene(target));
    engine->Gfx_Clear(0xFF00FF00);
    engine->Gfx_EndScene();
    ASSERT_TRUE(engine->Gfx_BeginScene(nullptr));
    engine->Gfx_Clear(0xFF000000);
    const EngineQuad q =
        quad(0, 0, 64, 64, 0xFFFFFFFF, engine->Gfx_GetTargetTexture(target), EngineBlendDefault);
    engine->Gfx_DrawQuad(&q, 0);
    engine->Gfx_EndScene();
    expectNear(0x00FF00, pixelAt(32, 32), "the target's new contents");
    engine->Gfx_FreeTarget(target);
}

// Each pass draws the first quad since the device was made or restored and expects the same
// 0xFFFFC0 as the colour-add case of the blend test.
TEST_F(EngineDrawingWin32, FirstColourAddQuadAfterCreationAndRestoreAddsColour) {
    EngineTexture grey = solidTexture(0xFF808080);
    for (const bool restored : {false, true}) {
        if (restored) {
            ASSERT_TRUE(engine->restoreDevice());
        }
        ASSERT_TRUE(engine->Gfx_BeginScene(nullptr));
        engine->Gfx_Clear(0xFF000000);
        const EngineQuad q =
            quad(10, 10, 30, 30, 0xFF80FF40, grey, EngineBlendColourAdd | EngineBlendAlpha);
        engine->Gfx_DrawQuad(&q, 0);
        engine->Gfx_EndScene();
        expectNear(0xFFFFC0, pixelAt(20, 20), restored ? "after a restore" : "after creation");
    }
    engine->Gfx_FreeTexture(grey);
}

// Gfx_Clear ignores the 20 by 20 clip rectangle and fills the whole target, (400, 300) included,
// yet leaves the clip viewport in place for what follows.
TEST_F(EngineDrawingWin32, ClearCoversTheWholeTargetInsideAClipRectangle) {
    ASSERT_TRUE(engine->Gfx_BeginScene(nullptr));
    engine->Gfx_Clear(0xFF000000);
    engine->Gfx_SetClipRect(10, 10, 20, 20);
    engine->Gfx_Clear(0xFF00FF00);
    D3DVIEWPORT8 viewport;
    engineDevice()->GetViewport(&viewport);
    engine->Gfx_EndScene();
    EXPECT_EQ(0x00FF00u, pixelAt(400, 300));
    EXPECT_EQ(0x00FF00u, pixelAt(15, 15));
    EXPECT_EQ(20u, viewport.Width) << "the clip rectangle stays";
}

// With no vertex buffer left, Gfx_BeginScene must build the device resources again before the quad
// can be batched and drawn.
TEST_F(EngineDrawingWin32, SceneWithoutVertexBufferRecreatesTheDeviceResources) {
    // What a failed re-creation of the device resources leaves behind.
    engine->releaseDeviceResources();
    ASSERT_FALSE(engine->batcher().hasBuffers());
    ASSERT_TRUE(engine->Gfx_BeginScene(nullptr));
    engine->Gfx_Clear(0xFF000000);
    const EngineQuad q = quad(10, 10, 30, 30, 0xFFFFFFFF, nullptr, EngineBlendDefault);
    engine->Gfx_DrawQuad(&q, 0);
    engine->Gfx_EndScene();
    EXPECT_EQ(0xFFFFFFu, pixelAt(20, 20));
}

// Read straight after System_SetFlag, without a scene: each flag reaches stage 0 of the device at
// once. The rows run in order, so the last one shows clamping switched back to wrapping.
TEST_F(EngineDrawingWin32, FilteringAndAddressingFollowTheirFlags) {
    struct Case {
        EngineFlagState flag;
        bool value;
        D3DTEXTURESTAGESTATETYPE state;
        DWORD expected;
    };
    const Case cases[] = {
        {LinearFiltering, false, D3DTSS_MAGFILTER, D3DTEXF_POINT},
        {LinearFiltering, false, D3DTSS_MINFILTER, D3DTEXF_POINT},
        {LinearFiltering, true, D3DTSS_MINFILTER, D3DTEXF_LINEAR},
        {ClampTextures, true, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP},
        {ClampTextures, true, D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP},
        {ClampTextures, false, D3DTSS_ADDRESSV, D3DTADDRESS_WRAP},
    };
    for (const Case& c : cases) {
        engine->System_SetFlag(c.flag, c.value);
        DWORD value = 0;
        engineDevice()->GetTextureStageState(0, c.state, &value);
        EXPECT_EQ(c.expected, value) << c.flag << " " << c.value << " state " << c.state;
    }
}

// Stage 1's texture transform maps the second layer: spans of 0.5 and 0.25 on the 32-texel layer
// cover 16 by 8 texels, which divide the 64-texel first texture and are then divided by the layer
// scale; offsetX2 appears negated in _31, and the zero offsetY2 left by quad() gives _32 = 0.
TEST_F(EngineDrawingWin32, LayeredQuadSetsTheStageOneTransform) {
    EngineTexture texture = engine->Gfx_CreateTexture(64, 64);
    EngineTexture layer = engine->Gfx_CreateTexture(32, 32);
    ASSERT_TRUE(engine->Gfx_BeginScene(nullptr));
    EngineQuad q = quad(0, 0, 8, 8, 0xFFFFFFFF, texture, EngineBlendDefault);
    q.texture2 = layer;
    q.v[1].tu2 = q.v[2].tu2 = 0.5f;  // A = 32 * 0.5
    q.v[2].tv2 = q.v[3].tv2 = 0.25f; // B = 32 * 0.25
    q.scaleX2 = 2.0f;
    q.offsetX2 = 0.25f;
    engine->Gfx_DrawQuadLayered(&q);
    D3DMATRIX transform;
    engineDevice()->GetTransform(D3DTS_TEXTURE1, &transform);
    EXPECT_FLOAT_EQ(2.0f, transform._11); // 64 / 16 / 2
    EXPECT_FLOAT_EQ(8.0f, transform._22); // 64 / 8 / 1
    EXPECT_FLOAT_EQ(-0.25f, transform._31);
    EXPECT_FLOAT_EQ(0.0f, transform._32);

    // A single-layer quad leaves the stage-1 transform alone.
    D3DMATRIX identity;
    // Stage 1 is reset to identity by hand, replacing the 2 the layered quad left; a _11 of 1 and
    // no texture on stage 1 afterwards show that the single-layer quad touched neither.
    setIdentity(identity);
    engineDevice()->SetTransform(D3DTS_TEXTURE1, &identity);
    const EngineQuad single = quad(0, 0, 8, 8, 0xFFFFFFFF, texture, EngineBlendDefault);
    engine->Gfx_DrawQuad(&single, 0);
    engineDevice()->GetTransform(D3DTS_TEXTURE1, &transform);
    EXPECT_FLOAT_EQ(1.0f, transform._11);
    EXPECT_EQ(nullptr, engine->batcher().boundTexture(1));
    engine->Gfx_EndScene();
    engine->Gfx_FreeTexture(texture);
    engine->Gfx_FreeTexture(layer);
}

// The first view transform shifts the drawing by (100, 50): the quad from 10 to 30 lands at 110 to
// 130 across and 60 to 80 down, so (120, 70) is white and (20, 20) black. All zeros give identity
// again; both quads share one scene, so the change must draw the first quad before the second is
// added.
TEST_F(EngineDrawingWin32, ViewTransformMovesTheDrawing) {
    ASSERT_TRUE(engine->Gfx_BeginScene(nullptr));
    engine->Gfx_Clear(0xFF000000);
    engine->Gfx_SetViewTransform(0, 0, 100, 50, 0, 1, 1);
    const EngineQuad q = quad(10, 10, 30, 30, 0xFFFFFFFF, nullptr, EngineBlendDefault);
    engine->Gfx_DrawQuad(&q, 0);
    engine->Gfx_SetViewTransform(0, 0, 0, 0, 0, 0, 0);
    const EngineQuad still = quad(200, 200, 210, 210, 0xFFFFFFFF, nullptr, EngineBlendDefault);
    engine->Gfx_DrawQuad(&still, 0);
    engine->Gfx_EndScene();
    EXPECT_EQ(0xFFFFFFu, pixelAt(120, 70));
    EXPECT_EQ(0u, pixelAt(20, 20));
    EXPECT_EQ(0xFFFFFFu, pixelAt(205, 205)) << "identity again";
}

// The true flag reports each image's own size and false the texture's, which here is at least as
// large. After Gfx_FreeTexture, the same handle reports width 0.
TEST_F(EngineTexturesWin32, ImagesInMemoryKeepTheirSourceSizes) {
    std::vector<uint8_t> pixels(13 * 7 * 4, 0x80);
    const std::string png = testsupport::pngFile(13, 7, 4, pixels);
    const std::string bmp = testsupport::bmpFile(5, 3, 3, std::vector<uint8_t>(5 * 3 * 3, 0x40));
    const std::string dds = testsupport::ddsFile({nullptr, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000},
                                                 6, 2, 0, std::string(6 * 2 * 4, '\x7f'));
    struct Case {
        const char* what;
        std::string data;
        int width, height;
    };
    const Case cases[] = {{"PNG", png, 13, 7}, {"BMP", bmp, 5, 3}, {"DDS", dds, 6, 2}};
    for (const Case& c : cases) {
        EngineTexture texture =
            engine->Gfx_LoadTexture(c.data.data(), static_cast<uint32_t>(c.data.size()), false);
        ASSERT_NE(nullptr, texture) << c.what;
        EXPECT_EQ(c.width, engine->Gfx_TextureWidth(texture, true)) << c.what;
        EXPECT_EQ(c.height, engine->Gfx_TextureHeight(texture, true)) << c.what;
        EXPECT_GE(engine->Gfx_TextureWidth(texture, false), c.width) << c.what;
        engine->Gfx_FreeTexture(texture);
        EXPECT_EQ(0, engine->Gfx_TextureWidth(texture, true)) << c.what << " forgotten";
    }

    // Written into the test folder, the file is then found by its bare name.
    testsupport::writeFile(folder.file("tex.png"), png);
    EngineTexture fromFile = engine->Gfx_LoadTexture("tex.png", 0, true);
    ASSERT_NE(nullptr, fromFile);
    EXPECT_EQ(13, engine->Gfx_TextureWidth(fromFile, true));

    const std::string junk = "not an image at all";
    EXPECT_EQ(nullptr,
              engine->Gfx_LoadTexture(junk.data(), static_cast<uint32_t>(junk.size()), false));
    // Unreadable data fails with this error text; a missing file just gives null.
    EXPECT_STREQ("Can't create texture", engine->System_GetLastError());
    EXPECT_EQ(nullptr, engine->Gfx_LoadTexture("absent.png", 0, false));
}

// The lock rectangle's corner (2, 3) becomes the first pixel of the returned pointer: part[0]
// turns up in row 3, column 2 when read through Direct3D, where rows are stepped by Pitch since
// they may be padded.
TEST_F(EngineTexturesWin32, LocksOnlyThirtyTwoBitTexturesAndTheirRectangles) {
    EngineTexture texture = engine->Gfx_CreateTexture(8, 8);
    ASSERT_NE(nullptr, texture);
    uint32_t* part = engine->Gfx_LockTexture(texture, false, 2, 3, 2, 2);
    ASSERT_NE(nullptr, part);
    part[0] = 0xFF123456;
    engine->Gfx_UnlockTexture(texture);
    D3DLOCKED_RECT locked;
    auto* direct = reinterpret_cast<IDirect3DTexture8*>(texture);
    ASSERT_TRUE(SUCCEEDED(direct->LockRect(0, &locked, nullptr, D3DLOCK_READONLY)));
    const uint32_t* row3 = reinterpret_cast<const uint32_t*>(
        static_cast<const char*>(locked.pBits) + 3 * locked.Pitch);
    EXPECT_EQ(0xFF123456u, row3[2]);
    direct->UnlockRect(0);
    // A read-only lock succeeds as well; the DXT1 texture below, not 32-bit, refuses any lock.
    EXPECT_NE(nullptr, engine->Gfx_LockTexture(texture, true, 0, 0, 0, 0));
    engine->Gfx_UnlockTexture(texture);
    engine->Gfx_FreeTexture(texture);

    const std::string dxt1 =
        testsupport::ddsFile({"DXT1", 0, 0, 0, 0, 0}, 4, 4, 0, std::string(8, '\0'));
    EngineTexture compressed =
        engine->Gfx_LoadTexture(dxt1.data(), static_cast<uint32_t>(dxt1.size()), false);
    ASSERT_NE(nullptr, compressed);
    EXPECT_EQ(nullptr, engine->Gfx_LockTexture(compressed, false, 0, 0, 0, 0));
    engine->Gfx_FreeTexture(compressed);
}

TEST_F(EngineTexturesWin32, NullNameLoadsNothing) {
    // A null name loads nothing and leaves the size untouched, still 7.
    uint32_t size = 7;
    EXPECT_EQ(nullptr, engine->Data_LoadFile(nullptr, &size));
    EXPECT_EQ(7u, size);
    EXPECT_EQ(nullptr, engine->Gfx_LoadTexture(nullptr, 0, false));
}

TEST_F(EngineTexturesWin32, TextureReleasedAfterShutdownDoesNotCrash) {
    EngineTexture texture = engine->Gfx_CreateTexture(8, 8);
    ASSERT_NE(nullptr, texture);
    engine->System_Shutdown();
    // The library stays loaded for the life of the process: the texture's
    // methods are still there.
    EXPECT_NE(nullptr, GetModuleHandleA("d3d8.dll"));
    // Release returning 0 means this call drops the texture's last reference, after
    // System_Shutdown has already run.
    EXPECT_EQ(0u, reinterpret_cast<IUnknown*>(texture)->Release());
}

// Numbering goes one past the highest existing shot, not into the gap at 001, and the existing
// shot002 is left as it is. 54 bytes are a BMP's two headers (14 + 40), so a longer file with the
// "BM" signature holds pixels. A named screenshot goes to the resolved path instead.
TEST_F(EngineTexturesWin32, ScreenshotsAreNumberedAndNeverOverwritten) {
    testsupport::writeFile(folder.file("shot000.bmp"), "zero");
    testsupport::writeFile(folder.file("shot002.bmp"), "two");
    ASSERT_TRUE(engine->Gfx_BeginScene(nullptr));
    engine->Gfx_Clear(0xFF336699);
    engine->Gfx_EndScene();
    engine->System_SaveScreenshot(nullptr);
    EXPECT_EQ("two", testsupport::readFile(folder.file("shot002.bmp")));
    const std::string shot = testsupport::readFile(folder.file("shot003.bmp"));
    ASSERT_GT(shot.size(), 54u);
    EXPECT_EQ("BM", shot.substr(0, 2));
    engine->System_SaveScreenshot(nullptr);
    EXPECT_TRUE(testsupport::fileExists(folder.file("shot004.bmp")));
    engine->System_SaveScreenshot(engine->Data_ResolvePath("named.bmp"));
    EXPECT_EQ("BM", testsupport::readFile(folder.file("named.bmp")).substr(0, 2));
}

} // namespace
} // namespace enginetest
