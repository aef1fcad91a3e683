/*
 * Tests SpriteElement: its pivot tied to the animation's hot spot, and the corners and bounds
 * computed during a draw pass. It also checks truncated local bounds, the quad colour faded by
 * world opacity, and hit testing by bounds, then shape, then texture pixels. The fixture makes a
 * recording engine current for the life of each test. frame() attaches a sprite with a width by
 * height animation to the root. Corners and bounds are only checked after root.draw(pass) has
 * computed them. MaskTexture answers every pixel query with one test-set value and records each
 * point it was asked about.
 */
#include "wf/scene/SpriteElement.h"
#include "tests/support/RecordingEngine.h"
#include "wf/scene/CompositeObject.h"

#include "ph/AutoreleasePool.h"
#include "ph/Pointer.h"
#include "pr/Animation.h"
#include "pr/Texture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace {

// A float approximation of pi, so results are compared with a 1e-3 tolerance.
const float Pi = 3.14159265f;

// A texture whose pixels are opaque only where the test says, recording
// the points it was asked about.
struct MaskTexture : pr::Texture {
    // Image and surface get the same size.
    MaskTexture(int width, int height) {
        SetImageSize(width, height);
        SetSurfaceSize(width, height);
    }
    EngineTexture NativeHandle() override { return reinterpret_cast<EngineTexture>(0x70); }
    EngineTexture NativeHandle2() override { return NativeHandle(); }
    uint32_t* Lock(const pr::Rect&, int) override { return nullptr; }
    void Unlock() override {}
    // Recording each query lets a test prove that a shape-only hit test never asks for pixels.
    bool IsOpaqueAt(int x, int y, int) override {
        asked.emplace_back(x, y);
        return opaque;
    }
    void Bind() override {}

    bool opaque = false;
    std::vector<std::pair<int, int>> asked;
};

class SpriteElementTest : public testing::Test {
protected:
    // The engine is current only for the fixture's lifetime and is cleared in the destructor.
    SpriteElementTest() { testsupport::RecordingEngine::makeCurrent(&engine); }
    ~SpriteElementTest() override { testsupport::RecordingEngine::makeCurrent(nullptr); }

    // A sprite element showing a width x height frame, attached to the root.
    ph::Pointer<wf::SpriteElement> frame(float width, float height,
                                         pr::Texture* texture = nullptr) {
        ph::Pointer<wf::SpriteElement> e = ph::adopt(new wf::SpriteElement());
        // The animation covers the rectangle (0, 0, width, height) of the texture, which may be
        // null.
        ph::Pointer<pr::Animation> a =
            ph::adopt(new pr::Animation(texture, 0, 0, 0, width, height));
        e->setAnimation(a.get());
        // The root also holds the sprite, so the draw passes reach it.
        root.addChild(e.get());
        return e;
    }

    testsupport::RecordingEngine engine; // outlives the sprites the pool drains
    ph::AutoreleasePool pool;
    wf::CompositeObject root;
};

// Checks the four corners in the order corners() gives them, each axis within 1e-3.
void expectCorners(const wf::SpriteElement& e, const std::vector<ph::Vector<float>>& expected) {
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(e.corners()[i].x, expected[i].x, 1e-3f);
        EXPECT_NEAR(e.corners()[i].y, expected[i].y, 1e-3f);
    }
}

void expectBounds(const wf::Bounds& b, wf::Bounds expected) {
    EXPECT_NEAR(b.x, expected.x, 1e-3f);
    EXPECT_NEAR(b.y, expected.y, 1e-3f);
    EXPECT_NEAR(b.width, expected.width, 1e-3f);
    EXPECT_NEAR(b.height, expected.height, 1e-3f);
}

TEST_F(SpriteElementTest, PivotFollowsTheHotSpotAndBack) {
    ph::Pointer<wf::SpriteElement> e = frame(100, 50);
    // For a 100 x 50 frame the centre is (50, 25). setPivot writes the pivot back into the hot
    // spot.
    EXPECT_EQ(e->pivot(), ph::Vector<float>(50, 25)) << "an animation's hot spot is its centre";
    e->setPivot({0, 0});
    EXPECT_EQ(e->animation()->HotSpotX(), 0.0f);
    EXPECT_EQ(e->animation()->HotSpotY(), 0.0f);
}

TEST_F(SpriteElementTest, CornersAndBoundsFollowTheTransform) {
    ph::Pointer<wf::SpriteElement> e = frame(100, 50);
    e->setPivot({0, 0});
    e->setPosition({10, 20});
    e->setScale({2, 2});
    // With the pivot at the origin and scale 2, the 100 x 50 frame spans 200 x 100 starting at
    // (10, 20).
    root.draw(1);
    expectCorners(*e, {{10, 20}, {210, 20}, {210, 120}, {10, 120}});
    expectBounds(e->worldBounds(), {10, 20, 200, 100});

    e->setScale({1, 1});
    // A quarter turn maps (x, y) to (-y, x): (100, 50) becomes (-50, 100), then moves to (-250,
    // 100).
    e->setRotation(Pi / 2);
    e->setPosition({-200, 0});
    // A new pass number, so the changed transform is recomputed.
    root.draw(2);
    expectCorners(*e, {{-200, 0}, {-200, 100}, {-250, 100}, {-250, 0}});
    expectBounds(e->worldBounds(), {-250, 0, 50, 100});
}

TEST_F(SpriteElementTest, LocalBoundsAreTheFrameTruncated) {
    ph::Pointer<wf::SpriteElement> e = frame(99.7f, 10.2f);
    root.draw(1);
    // 99.7 gives 99 and 10.2 gives 10: the fractions are truncated, not rounded.
    EXPECT_EQ(e->localBounds().width, 99.0f);
    EXPECT_EQ(e->localBounds().height, 10.0f);
}

TEST_F(SpriteElementTest, QuadColourIsFadedByTheWorldOpacity) {
    struct Case {
        const char* name;
        float opacity;
        uint32_t spriteColour;
        bool ownColour;
        bool drawn;
        uint32_t colour;
    };
    // Alpha is scaled and truncated: 0x80 x 0.5 = 0x40, and the own colour's 0xFF x 0.5 = 127.5
    // becomes 0x7F. Opacity below 0.01, or NaN, draws nothing.
    const Case cases[] = {
        {"HalfOpacityHalvesAlpha", 0.5f, 0x80FF0000u, false, true, 0x40FF0000u},
        {"OwnColourReplacesTheSprites", 0.5f, 0x80FF0000u, true, true, 0x7F00FF00u},
        {"BelowTheCutOff", 0.005f, 0xFFFFFFFFu, false, false, 0},
        {"AtTheCutOff", 0.01f, 0xFFFFFFFFu, false, true, 0x02FFFFFFu}, // 0.01 x 255 truncated
        {"NaNOpacity", std::nanf(""), 0xFFFFFFFFu, false, false, 0},
        {"Opaque", 1.0f, 0xFF123456u, false, true, 0xFF123456u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ph::Pointer<wf::SpriteElement> e = frame(100, 50);
        e->animation()->SetColor(c.spriteColour);
        e->setOpacity(c.opacity);
        if (c.ownColour) {
            e->setColour(0xFF00FF00u);
        }
        e->setPosition({10, 20});
        // Cleared so that only this sprite's draw is counted.
        engine.quads.clear();
        engine.calls.clear();
        e->draw(1);
        ASSERT_EQ(engine.quads.size(), c.drawn ? 1u : 0u);
        if (!c.drawn) {
            continue;
        }
        // The first recorded call must be the layered quad draw.
        EXPECT_EQ(engine.takeCalls().front().rfind("Gfx_DrawQuadLayered", 0), 0u);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(engine.quads[0].v[i].colour, c.colour);
            EXPECT_EQ(engine.quads[0].v[i].x, e->corners()[i].x);
            EXPECT_EQ(engine.quads[0].v[i].y, e->corners()[i].y);
            EXPECT_EQ(engine.quads[0].v[i].tu, e->animation()->Quad().v[i].tu);
        }
        // Removed so that later cases do not share the root with this sprite.
        root.removeChild(e.get());
    }
}

TEST_F(SpriteElementTest, HitTestUsesBoundsThenShapeThenPixels) {
    ph::Pointer<MaskTexture> texture = ph::adopt(new MaskTexture(128, 128));
    ph::Pointer<wf::SpriteElement> e = frame(100, 100, texture.get());
    e->setPivot({0, 0});
    // Rotated a quarter turn about its corner, the 100 x 100 frame has its centre at 100 / sqrt 2
    // = 70.7 below the origin. Its bounds span x from -70.7 to 70.7, so (60, 10) is inside the
    // bounds but outside the diamond.
    e->setRotation(Pi / 4); // a diamond with its top corner at the origin
    root.draw(1);
    struct Case {
        const char* name;
        ph::Vector<float> point;
        bool shape;     // passes bounds and the quad shape
        bool hitOpaque; // answer with opaque pixels
    };
    const Case cases[] = {
        {"Centre", {0, 70.7f}, true, true},
        {"InBoundsOutsideTheDiamond", {60, 10}, false, false},
        {"OutsideTheBounds", {200, 70}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the shape flag an opaque pixel hits only where the shape does, and a transparent
        // pixel never hits.
        texture->opaque = true;
        e->setSpriteFlags(0);
        EXPECT_EQ(e->hitTest(c.point), c.hitOpaque);
        texture->opaque = false;
        EXPECT_FALSE(e->hitTest(c.point)) << "transparent pixel, no shape flag";
        // With HitByShape the shape alone decides, and the texture is never asked.
        e->setSpriteFlags(wf::SpriteElement::HitByShape);
        texture->asked.clear();
        EXPECT_EQ(e->hitTest(c.point), c.shape) << "transparent pixel, hit by shape";
        EXPECT_TRUE(texture->asked.empty());
    }
}

TEST_F(SpriteElementTest, RightAndBottomEdgesAreInside) {
    ph::Pointer<wf::SpriteElement> e = frame(100, 50);
    e->setPivot({0, 0});
    root.draw(1);
    // The right and bottom edges belong to the sprite; one hundredth beyond them does not.
    EXPECT_TRUE(e->hitTest({100, 50}));
    EXPECT_FALSE(e->hitTest({100.01f, 50}));
}

// 1 + 0.75 ulp rounds up to 1 + 1 ulp in single precision; kept wider (the
// x87 unit's extended precision) the sum stays below the point on the edge.
TEST(SpriteBoundsTest, EdgeSumIsRoundedToSinglePrecision) {
    // The unit in the last place of 1.0f is 2^-23.
    const float ulp = std::ldexp(1.0f, -23);
    const wf::Bounds bounds{1.0f, 1.0f, 0.75f * ulp, 0.75f * ulp};
    const float edge = 1.0f + ulp;
    volatile float sum = bounds.x + bounds.width; // stored, so rounded to float
    ASSERT_EQ(edge, sum);
    // contains must compare against the float-rounded edge on each axis, or the point on the edge
    // would fall outside.
    EXPECT_TRUE(bounds.contains({edge, 1.0f}));
    EXPECT_TRUE(bounds.contains({1.0f, edge}));
}

TEST_F(SpriteElementTest, ZeroScaleIsNeverHit) {
    ph::Pointer<wf::SpriteElement> e = frame(100, 50);
    e->setPivot({0, 0});
    // A zero x scale collapses the sprite to a line, which a hit test never reports.
    e->setScale({0, 1});
    root.draw(1);
    EXPECT_FALSE(e->hitTest({0, 0}));
}

TEST_F(SpriteElementTest, WithoutAnAnimationNothingIsDrawn) {
    ph::Pointer<wf::SpriteElement> e = ph::adopt(new wf::SpriteElement());
    root.addChild(e.get());
    root.draw(1);
    EXPECT_TRUE(engine.quads.empty());
    // With no animation the bounds have zero size at the origin. Because the edges are inclusive,
    // only (0, 0) hits.
    EXPECT_TRUE(e->hitTest({0, 0})) << "zero bounds: only the point (0, 0)";
    EXPECT_FALSE(e->hitTest({0.5f, 0}));
}

} // namespace
