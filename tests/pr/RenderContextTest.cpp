/*
 * Tests the per-frame render context against a recording engine that logs each engine call by
 * name, and tests the current renderer. The fixture makes the recording engine current before each
 * test and clears it afterwards, so a frame the context opens acquires that engine and ending the
 * frame gives it back. The tests check the frame counter's wrap, the order of calls in a frame,
 * the failed-scene path, the release of frames left open, and which renderer stays current when
 * renderers are destroyed.
 */
#include "pr/RenderContext.h"
#include "pr/Renderer.h"
#include "tests/support/FakeRenderer.h"
#include "tests/support/RecordingEngine.h"

#include <gtest/gtest.h>

namespace {

class RenderContextTest : public ::testing::Test {
protected:
    void SetUp() override { testsupport::RecordingEngine::makeCurrent(&engine); }
    void TearDown() override { testsupport::RecordingEngine::makeCurrent(nullptr); }

    testsupport::RecordingEngine engine;
};

TEST_F(RenderContextTest, FrameCounterRunsFrom1To1000ThenWrapsTo1) {
    pr::RenderContext context;
    EXPECT_EQ(context.FrameCounter(), 0);
    std::vector<int> seen;
    for (int frame = 1; frame <= 1002; ++frame) {
        context.BeginFrame();
        context.EndFrame();
        // Only frames 1, 2 and 999 to 1002 are recorded, so after frame 1000 the counter must read
        // 1 and then 2.
        if (frame <= 2 || frame >= 999) {
            seen.push_back(context.FrameCounter());
        }
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 999, 1000, 1, 2}));
}

TEST_F(RenderContextTest, OpenedFrameClearsToOpaqueBlackAndEndsThroughItsEngineReference) {
    pr::RenderContext context;
    ASSERT_TRUE(context.BeginFrame());
    EXPECT_EQ(context.FrameEngine(), &engine);
    EXPECT_EQ(engine.acquires, 1);
    context.EndFrame();
    EXPECT_EQ(context.FrameEngine(), nullptr);
    // With no colour set the clear is opaque black 0xFF000000, and System_Release comes last, from
    // EndFrame.
    EXPECT_EQ(engine.takeCalls(),
              (std::vector<std::string>{"Gfx_BeginScene(0x0)", "Gfx_Clear(0xff000000)",
                                        "Gfx_EndScene()", "System_Release()"}));
}

TEST_F(RenderContextTest, OpenedFrameClearsToTheColourSet) {
    pr::RenderContext context;
    context.SetClearColour(0xFF102030);
    ASSERT_TRUE(context.BeginFrame());
    context.EndFrame();
    EXPECT_EQ(engine.takeCalls(),
              (std::vector<std::string>{"Gfx_BeginScene(0x0)", "Gfx_Clear(0xff102030)",
                                        "Gfx_EndScene()", "System_Release()"}));
}

TEST_F(RenderContextTest, FailedSceneNeitherClearsNorEndsButGivesTheReferenceBack) {
    engine.sceneResult = false;
    pr::RenderContext context;
    context.SetClearColour(0xFF102030);
    // When BeginScene fails, Clear and EndScene are never sent.
    EXPECT_FALSE(context.BeginFrame());
    EXPECT_EQ(engine.takeCalls(), (std::vector<std::string>{"Gfx_BeginScene(0x0)"}));
    context.EndFrame();
    // EndFrame still gives back the reference that BeginFrame took.
    EXPECT_EQ(engine.takeCalls(), (std::vector<std::string>{"System_Release()"}));
}

TEST_F(RenderContextTest, FrameLeftOpenIsGivenBackOnceAtDestruction) {
    {
        pr::RenderContext context;
        context.BeginFrame();
        context.BeginFrame(); // the first frame's reference must not leak
        // By now the first frame's reference has been released and the second frame's is still
        // held.
        EXPECT_EQ(engine.releases, 1);
    }
    // The context's destructor released the frame still open, so releases match acquires.
    EXPECT_EQ(engine.releases, engine.acquires);
}

TEST_F(RenderContextTest, ScaleStartsAtOneAndKeepsWhatIsSet) {
    pr::RenderContext context;
    EXPECT_EQ(context.ScaleX(), 1.0f);
    EXPECT_EQ(context.ScaleY(), 1.0f);
    context.SetScale(0.5f, 2.0f);
    EXPECT_EQ(context.ScaleX(), 0.5f);
    EXPECT_EQ(context.ScaleY(), 2.0f);
}

TEST(CurrentRenderer, DestroyingTheRendererLeavesNoCurrentRenderer) {
    testsupport::FakeRenderer* renderer = new testsupport::FakeRenderer();
    EXPECT_EQ(pr::currentRenderer(), renderer);
    renderer->release();
    EXPECT_EQ(pr::currentRenderer(), nullptr);
}

TEST(CurrentRenderer, DestroyingAnotherRendererKeepsTheCurrentOne) {
    testsupport::FakeRenderer* first = new testsupport::FakeRenderer();
    testsupport::FakeRenderer* second = new testsupport::FakeRenderer();
    // first is made current explicitly, so releasing second checks that destroying a renderer that
    // is not current leaves the current one in place.
    pr::setCurrentRenderer(first);
    second->release();
    EXPECT_EQ(pr::currentRenderer(), first);
    first->release();
    EXPECT_EQ(pr::currentRenderer(), nullptr);
}

} // namespace
