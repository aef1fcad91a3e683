/*
 * Tests MovieElement by opening files through the file-system singleton, whose root the fixture
 * points at a temporary directory, then checking the clock that update advances, what reaches the
 * texture, the quads drawn and the display changes reported. The fixture makes a RecordingEngine
 * current so draw calls can be inspected, and restores both the engine and the root on teardown.
 * ScriptedMovie overrides makeClip to put in a ScriptedClip, so a test can set the clip's length,
 * the frame it hands out and its time to the next frame, and can read back the play times it was
 * asked for. Tests that need a real decoder write a small Theora file with theoraFile instead.
 */
#include "wf/video/MovieElement.h"
#include "tests/support/FakeRenderer.h"
#include "tests/support/Files.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RecordingEngine.h"
#include "tests/support/TempDir.h"
#include "tests/support/TheoraWriter.h"

#include "ph/FileSystem.h"
#include "ph/IInputStream.h"
#include "ph/Pointer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Expected log messages, compared in the order they were logged.
typedef std::vector<std::string> Lines;

// A clip whose length the test sets; it records the play times asked for
// and hands out `frame` (none unless the test sets one). Like a real clip it
// keeps a reference to its stream.
struct ScriptedClip : wf::VideoClip {
    ScriptedClip(float length, ph::IInputStream* stream) : length(length), input(stream) {}
    bool isValid() const override { return true; }
    wf::VideoSize size() const override { return {64, 32}; }
    // A length of zero or less stands for a length not yet known: the clip reports itself finished
    // only once a positive length is set, as the BeforeTheLengthIsKnown case relies on.
    bool isFinished() const override { return length > 0; }
    float duration() const override { return length; }
    ph::Pointer<ph::Data<unsigned int>> frameAt(float playTime) override {
        asked.push_back(playTime);
        return frame;
    }
    // Ignores the play time and answers whatever the test set; the default -1 plays the part of a
    // clip that cannot tell when its next frame is due.
    float timeToNextFrame(float) const override { return nextFrameIn; }
    float length;
    float nextFrameIn = -1.0f;
    ph::Pointer<ph::IInputStream> input;
    ph::Pointer<ph::Data<unsigned int>> frame;
    // Every play time passed to frameAt, in call order, so a test can check the clock value the
    // element asked for after each update.
    std::vector<float> asked;
};

struct ScriptedMovie : wf::MovieElement {
    explicit ScriptedMovie(float length) : clipLength(length) {}
    // The element receives the clip from here; scripted only lets the test reach that same clip
    // after open to script or inspect it.
    wf::VideoClip* makeClip(ph::IInputStream* input) override {
        scripted = new ScriptedClip(clipLength, input);
        return scripted;
    }
    float clipLength;
    ScriptedClip* scripted = nullptr;
};

class MovieElementTest : public testing::Test {
protected:
    // The file system is a process-wide instance, so its root is saved before it is pointed at the
    // temporary directory; otherwise later tests would resolve names against a deleted folder.
    MovieElementTest() : savedRoot(ph::FileSystem::instance().root()) {
        testsupport::RecordingEngine::makeCurrent(&engine);
        ph::FileSystem::instance().setRoot(dir.path());
    }
    // Undoes the constructor in reverse order: the root goes back first, then no engine is
    // current.
    ~MovieElementTest() override {
        ph::FileSystem::instance().setRoot(savedRoot);
        testsupport::RecordingEngine::makeCurrent(nullptr);
    }
    // Writes a three-frame Theora file of the given picture size into the temporary directory and
    // returns only its name, which open resolves against the root.
    std::string theoraFile(const std::string& name, int width, int height) {
        testsupport::TheoraClip clip;
        clip.width = width;
        clip.height = height;
        clip.levels = testsupport::flatLevels(3);
        testsupport::writeFile(dir.file(name), testsupport::encodeTheora(clip));
        return name;
    }

    testsupport::RecordingEngine engine;
    testsupport::TempDir dir;
    std::string savedRoot;
};

// With length 4, a single step of 9 gives 5 rather than 1, because the clock subtracts the length
// once per update; the next step of 0.5 gives 5.5, which wraps to 1.5. A step landing exactly on 4
// keeps 4, and with length -1 the steps simply add up to 6.
TEST_F(MovieElementTest, PlayClockWrapsOncePerUpdate) {
    struct Case {
        const char* name;
        float length;
        std::vector<float> steps;
        float clock;
    };
    const Case cases[] = {
        {"BeforeTheLengthIsKnown", -1.0f, {3.0f, 3.0f}, 6.0f},
        {"ExactlyTheLengthDoesNotWrap", 4.0f, {4.0f}, 4.0f},
        {"LongStallWrapsOnlyOnce", 4.0f, {9.0f}, 5.0f},
        {"NextUpdateWrapsAgain", 4.0f, {9.0f, 0.5f}, 1.5f},
    };
    // The contents do not matter here: open only needs an existing file, and ScriptedMovie's
    // makeClip stores the stream without reading it.
    testsupport::writeFile(dir.file("m.ogv"), "scripted");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ph::Pointer<ScriptedMovie> movie = ph::adopt(new ScriptedMovie(c.length));
        movie->open("m.ogv");
        for (float step : c.steps) {
            EXPECT_TRUE(movie->update(step));
        }
        EXPECT_FLOAT_EQ(movie->playTime(), c.clock);
        // After the last update the clip was asked for the frame at exactly the element's current
        // clock value.
        EXPECT_EQ(movie->scripted->asked.back(), movie->playTime());
    }
}

TEST_F(MovieElementTest, WrapPastTheEndLandsJustBeforeTheSecondFrame) {
    testsupport::writeFile(dir.file("m.ogv"), "scripted");
    ph::Pointer<ScriptedMovie> movie = ph::adopt(new ScriptedMovie(4.0f));
    movie->open("m.ogv");
    movie->update(3.99f);
    movie->update(0.05f);
    // 3.99 + 0.05 is just below 4.04 in single precision: frame 0 at 25 fps,
    // which brings nothing new, so the last frame stays on screen.
    EXPECT_LT(movie->playTime(), 0.04f);
    EXPECT_GT(movie->playTime(), 0.0399f);
    // Two updates mean two questions: the first at the unwrapped 3.99, the second at the wrapped
    // clock.
    EXPECT_EQ(movie->scripted->asked, (std::vector<float>{3.99f, movie->playTime()}));
}

TEST_F(MovieElementTest, StreamIsHeldByTheClipAlone) {
    testsupport::writeFile(dir.file("m.ogv"), "scripted");
    ph::Pointer<ScriptedMovie> movie = ph::adopt(new ScriptedMovie(4.0f));
    movie->open("m.ogv");
    ASSERT_TRUE(movie->isOpened());
    // A count of one means the clip's own reference is the only one left once open returns; the
    // element keeps no reference of its own.
    EXPECT_EQ(movie->scripted->input->retainCount(), 1);
}

// A frame is uploaded only when its word count equals width times height of the 64 x 32 picture,
// 2048 words; at 2047 the upload is skipped.
TEST_F(MovieElementTest, FrameOfExactlyThePicturesWordsIsUploaded) {
    struct Case {
        const char* name;
        uint32_t words; // the picture is 64 x 32
        bool uploaded;
    };
    const Case cases[] = {
        {"WidthTimesHeight", 64 * 32, true},
        {"OneWordShort", 64 * 32 - 1, false},
    };
    // A live FakeRenderer during open is what gives the movie a texture; without one texture() is
    // null, as the no-texture test shows.
    testsupport::FakeRenderer renderer;
    testsupport::writeFile(dir.file("m.ogv"), "scripted");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ph::Pointer<ScriptedMovie> movie = ph::adopt(new ScriptedMovie(4.0f));
        movie->open("m.ogv");
        auto* texture = static_cast<testsupport::FakeTexture*>(movie->texture());
        ASSERT_NE(texture, nullptr);
        ph::Pointer<ph::Data<unsigned int>> frame = ph::adopt(new ph::Data<unsigned int>(c.words));
        // Confirms the buffer was really allocated before it is filled.
        ASSERT_TRUE(frame->hasElements());
        std::fill(frame->elements, frame->elements + c.words, 0u);
        movie->scripted->frame = frame;
        movie->update(0.1f);
        // The fake texture records the address it was given, so an upload must pass the clip's own
        // buffer and not a copy.
        const std::vector<const uint32_t*> expected =
            c.uploaded ? std::vector<const uint32_t*>{frame->elements}
                       : std::vector<const uint32_t*>{};
        EXPECT_EQ(texture->uploads, expected);
    }
}

// Every pixel of the surface, the part beyond the picture included.
bool filledWith(const testsupport::FakeTexture& texture, uint32_t argb) {
    return std::all_of(texture.pixels.begin(), texture.pixels.end(),
                       [argb](uint32_t pixel) { return pixel == argb; });
}

TEST_F(MovieElementTest, PictureStartsOpaqueBlackOverItsWholeSurface) {
    testsupport::FakeRenderer renderer;
    // With 8 pixels of padding the 64-pixel picture sits on a 72-pixel-wide surface, and the
    // padding must start black too.
    renderer.surfacePadding = 8;
    testsupport::writeFile(dir.file("m.ogv"), "scripted");
    ph::Pointer<ScriptedMovie> movie = ph::adopt(new ScriptedMovie(4.0f));
    movie->open("m.ogv");
    auto* texture = static_cast<testsupport::FakeTexture*>(movie->texture());
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(texture->SurfaceWidth(), 72);
    // 0xFF000000 is opaque black in ARGB: full alpha, all colour channels zero.
    EXPECT_TRUE(filledWith(*texture, 0xFF000000u));
    movie->update(0.5f); // the clip has no frame yet: the black stays
    EXPECT_TRUE(filledWith(*texture, 0xFF000000u));
}

TEST_F(MovieElementTest, NextPassBeginsHoldingTheLastPictureShown) {
    testsupport::FakeRenderer renderer;
    testsupport::writeFile(dir.file("m.ogv"), "scripted");
    ph::Pointer<ScriptedMovie> movie = ph::adopt(new ScriptedMovie(4.0f));
    movie->open("m.ogv");
    auto* texture = static_cast<testsupport::FakeTexture*>(movie->texture());
    ASSERT_NE(texture, nullptr);
    // Cr 128, Cb 128, Y 126: mid grey.
    ph::Pointer<ph::Data<unsigned int>> last = ph::adopt(new ph::Data<unsigned int>(64 * 32));
    std::fill(last->elements, last->elements + 64 * 32, 0x007E8080u);
    movie->scripted->frame = last;
    // At 3.9 the clock is still in the first pass of the 4-second clip, so the grey frame is
    // uploaded.
    movie->update(3.9f);
    const std::vector<uint32_t> shown = texture->pixels;
    ASSERT_FALSE(filledWith(*texture, 0xFF000000u));
    movie->scripted->frame.reset(); // frame 0 of the next pass gives nothing
    // 3.9 + 0.12 = 4.02 wraps to about 0.02, below the 0.04 where index 1 starts at 25 fps.
    movie->update(0.12f);
    ASSERT_LT(movie->playTime(), 0.04f) << "wrapped";
    // No frame came from the clip after the wrap, so the surface still holds the grey picture.
    EXPECT_EQ(texture->pixels, shown);
}

// The file-system message comes before the element's own message. Afterwards update still returns
// true without moving the clock, and draw emits no quad.
TEST_F(MovieElementTest, MissingMovieLogsAndStaysIdle) {
    testsupport::LogCapture log;
    ph::Pointer<wf::MovieElement> movie = ph::adopt(new wf::MovieElement());
    movie->open("missing.ogv");
    EXPECT_EQ(log.messages(),
              (Lines{"file not found missing.ogv", "Can't open movie file: missing.ogv"}));
    EXPECT_FALSE(movie->isOpened());
    EXPECT_EQ(movie->animation(), nullptr);
    EXPECT_TRUE(movie->update(0.1f));
    EXPECT_EQ(movie->playTime(), 0.0f);
    movie->draw(1);
    EXPECT_TRUE(engine.quads.empty());
}

TEST_F(MovieElementTest, AbsolutePathIsStillUnderTheProgramFolder) {
    // Prefixes the temporary directory's path to the name, so the file exists at exactly this
    // absolute path.
    const std::string absolute = theoraFile("a.ogv", 32, 32).insert(0, dir.path());
    testsupport::LogCapture log;
    ph::Pointer<wf::MovieElement> movie = ph::adopt(new wf::MovieElement());
    movie->open(absolute);
    EXPECT_FALSE(movie->isOpened());
    // Open still fails, and the log repeats the name exactly as it was passed in.
    EXPECT_EQ(log.messages().back(), "Can't open movie file: " + absolute);
}

// Covers a well-formed Ogg file without a Theora stream and a file that is not Ogg at all; both
// give the same single log line and leave no clip and no animation.
TEST_F(MovieElementTest, FileWithoutTheoraLogsAndStaysIdle) {
    testsupport::writeFile(dir.file("audio.ogg"),
                           testsupport::multiplex({testsupport::otherStreamPages(7, 4)}));
    testsupport::writeFile(dir.file("text.ogv"), "not an Ogg file at all");
    for (const char* name : {"audio.ogg", "text.ogv"}) {
        SCOPED_TRACE(name);
        testsupport::LogCapture log;
        ph::Pointer<wf::MovieElement> movie = ph::adopt(new wf::MovieElement());
        movie->open(name);
        EXPECT_EQ(log.messages(), Lines{std::string("Theora stream not found in file: ") + name});
        EXPECT_FALSE(movie->isOpened());
        EXPECT_EQ(movie->clip(), nullptr);
        EXPECT_EQ(movie->animation(), nullptr);
    }
}

// A second open on an opened element only updates the stored path: the clip, the 48-wide animation
// and the pivot at the centre of the 48 x 32 picture all stay from the first file.
TEST_F(MovieElementTest, SecondOpenRecordsThePathButKeepsTheFirstMovie) {
    ph::Pointer<wf::MovieElement> movie = ph::adopt(new wf::MovieElement());
    movie->open(theoraFile("first.ogv", 48, 32));
    ASSERT_TRUE(movie->isOpened());
    wf::VideoClip* first = movie->clip();
    movie->open(theoraFile("second.ogv", 64, 64));
    EXPECT_EQ(movie->moviePath(), "second.ogv");
    EXPECT_EQ(movie->clip(), first);
    EXPECT_EQ(movie->animation()->Width(), 48.0f);
    EXPECT_EQ(movie->pivot(), ph::Vector<float>(24, 16)) << "the picture's centre";
}

// After close, open is free to take a new file, and the animation takes the new picture's width.
TEST_F(MovieElementTest, CloseLetsGoOfTheClipAndAllowsANewOpen) {
    ph::Pointer<wf::MovieElement> movie = ph::adopt(new wf::MovieElement());
    movie->open(theoraFile("first.ogv", 48, 32));
    movie->close();
    EXPECT_FALSE(movie->isOpened());
    EXPECT_EQ(movie->clip(), nullptr);
    movie->open(theoraFile("second.ogv", 64, 64));
    EXPECT_TRUE(movie->isOpened());
    EXPECT_EQ(movie->animation()->Width(), 64.0f);
}

// Without a texture the clock still advances by the step, but draw emits no quad.
TEST_F(MovieElementTest, WithoutATextureTheMoviePlaysButDrawsNothing) {
    ph::Pointer<wf::MovieElement> movie = ph::adopt(new wf::MovieElement());
    movie->open(theoraFile("m.ogv", 32, 32)); // no renderer: no texture
    ASSERT_TRUE(movie->isOpened());
    EXPECT_EQ(movie->texture(), nullptr);
    movie->update(0.1f);
    EXPECT_FLOAT_EQ(movie->playTime(), 0.1f);
    movie->draw(1);
    EXPECT_TRUE(engine.quads.empty());
}

// The 32 x 16 picture is centred on the position (100, 50), so its left edge lands at 100 - 16 =
// 84 and vertex 2's y at 50 + 8 = 58.
TEST_F(MovieElementTest, DrawsOneQuadWithTheVideoTextureThroughDrawQuad) {
    testsupport::FakeRenderer renderer;
    ph::Pointer<wf::MovieElement> movie = ph::adopt(new wf::MovieElement());
    movie->open(theoraFile("m.ogv", 32, 16));
    ASSERT_NE(movie->texture(), nullptr);
    movie->setPosition({100, 50});
    movie->update(0.1f);
    // Clears the calls made during open and update, so the first call recorded afterwards is the
    // one draw makes.
    engine.takeCalls();
    movie->draw(1);
    ASSERT_EQ(engine.quads.size(), 1u);
    EXPECT_EQ(engine.takeCalls().front().rfind("Gfx_DrawQuad(", 0), 0u);
    EXPECT_EQ(engine.quads[0].texture, movie->texture()->NativeHandle());
    EXPECT_FLOAT_EQ(engine.quads[0].v[0].x, 84) << "the picture's centre at the position";
    EXPECT_FLOAT_EQ(engine.quads[0].v[2].y, 58);
    movie.reset(); // before the renderer goes
}

// The opaque flag is added only at full opacity; at 0.5 the quad keeps the default blend. Draw is
// called right after open, with no update in between.
TEST_F(MovieElementTest, OpaquePictureIsDrawnWithoutBlendingUnlessFaded) {
    struct Case {
        const char* name;
        float opacity;
        int blend;
    };
    const Case cases[] = {
        {"FullyOpaque", 1.0f, EngineBlendDefault | EngineBlendOpaque},
        {"Faded", 0.5f, EngineBlendDefault},
    };
    testsupport::FakeRenderer renderer;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ph::Pointer<wf::MovieElement> movie = ph::adopt(new wf::MovieElement());
        movie->open(theoraFile("m.ogv", 32, 16));
        ASSERT_NE(movie->texture(), nullptr);
        movie->setOpacity(c.opacity);
        // The engine is shared by both cases, so quads from the previous case are cleared first.
        engine.quads.clear();
        movie->draw(1);
        ASSERT_EQ(engine.quads.size(), 1u);
        EXPECT_EQ(engine.quads[0].blend, c.blend);
    }
}

// After an update the element reports a change only when a frame was uploaded, and it schedules
// the next change at the clip's timeToNextFrame. A clip answering -1 gives 0, which asks for an
// update on every frame.
TEST_F(MovieElementTest, TellsTheTreeOfUploadsAndWhenTheNextFrameIsDue) {
    struct Case {
        const char* name;
        bool frameHandedOut;
        float clipNextFrameIn;
        bool changed;
        float expectedChangeIn;
    };
    const Case cases[] = {
        {"UploadAndNextFrameKnown", true, 0.025f, true, 0.025f},
        {"NothingNewYet", false, 0.01f, false, 0.01f},
        {"ClipCannotTellAsksForEveryFrame", false, -1.0f, false, 0.0f},
    };
    testsupport::FakeRenderer renderer;
    testsupport::writeFile(dir.file("m.ogv"), "scripted");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ph::Pointer<ScriptedMovie> movie = ph::adopt(new ScriptedMovie(4.0f));
        movie->open("m.ogv");
        ASSERT_NE(movie->texture(), nullptr);
        // Drains the changes that open produced, so only this update's changes are checked.
        movie->displayChanges().take();
        if (c.frameHandedOut) {
            // 64 x 32 words, exactly the picture size, so this frame gets uploaded.
            movie->scripted->frame = ph::adopt(new ph::Data<unsigned int>(64 * 32));
        }
        movie->scripted->nextFrameIn = c.clipNextFrameIn;
        movie->update(0.1f);
        const wf::DisplayChanges changes = movie->displayChanges().take();
        EXPECT_EQ(c.changed, changes.hasChanged());
        EXPECT_FLOAT_EQ(c.expectedChangeIn, changes.nextChangeIn());
    }
}

} // namespace
