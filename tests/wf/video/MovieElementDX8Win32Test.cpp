/*
 * Win32 tests that play generated Theora clips through MovieElement into a real DX8 texture, then
 * read back the back buffer. SetUp starts the engine and points the file system root at a
 * temporary folder, which TearDown restores. It also writes movie.ogv and creates a DX8Renderer
 * over the engine's device. drawFrame wraps one scene with a clear and a rising pass number. The
 * tests compare screen pixels with a separate TheoraVideoClip decoding the same file, check that
 * opaque drawing without blending matches blended output, check the padded texture starts opaque
 * black, and check the picture's size and pivot.
 */
#include "tests/support/EngineFixtureWin32.h"
#include "tests/support/Files.h"
#include "tests/support/TheoraWriter.h"
#include "wf/scene/CompositeObject.h"
#include "wf/video/MovieElement.h"
#include "wf/video/TheoraVideoClip.h"

#include "engine/EngineDeviceDX8.h"
#include "ph/AutoreleasePool.h"
#include "ph/FileSystem.h"
#include "ph/Pointer.h"
#include "pr/DX8Renderer.h"
#include "pr/PictureConversion.h"

#include <cstdlib>
#include <vector>

namespace {

const int Width = 64;
const int Height = 48;
// The time step of each update. The tests sum the steps to ask the reference clip for the same
// times.
const float Step = 0.05f;

// The screen colour (0xRRGGBB) the texture conversion gives a packed word.
uint32_t screenColour(uint32_t word) {
    uint8_t bgra[4] = {0, 0, 0, 0};
    // Converts a single packed word with the same scalar routine the texture uses, into bytes in
    // blue, green, red, alpha order.
    pr::convertRowScalar(&word, 1, bgra);
    return (uint32_t(bgra[2]) << 16) | (uint32_t(bgra[1]) << 8) | bgra[0];
}

void expectColourNear(uint32_t expected, uint32_t actual) {
    // Checks blue, green and red (shifts 0, 8 and 16), allowing a difference of one level each and
    // ignoring alpha.
    for (int shift = 0; shift <= 16; shift += 8) {
        EXPECT_LE(std::abs(int((expected >> shift) & 0xFF) - int((actual >> shift) & 0xFF)), 1)
            << std::hex << "expected " << expected << " got " << actual;
    }
}

// Draws its quad as every sprite does, blended, until `blendAlways` is
// cleared: what the screen showed before opaque pictures were drawn without
// blending.
struct BlendedMovie : wf::MovieElement {
    void drawSelf() override {
        EngineQuad quad;
        if (!blendAlways) {
            MovieElement::drawSelf();
        } else if (texture() && makeQuad(&quad)) {
            // The engine taken for the draw is released right after it.
            Engine* engine = AcquireEngine();
            engine->Gfx_DrawQuad(&quad, 0);
            engine->System_Release();
        }
    }
    bool blendAlways = true;
};

// A picture with detail in every direction, so that filtering mixes
// different neighbours everywhere.
std::string detailedMovie() {
    testsupport::TheoraClip clip;
    clip.width = Width;
    clip.height = Height;
    clip.frameCount = 4;
    clip.paint = [](int frame, th_ycbcr_buffer planes) {
        for (int p = 0; p < 3; ++p) {
            for (int y = 0; y < planes[p].height; ++y) {
                for (int x = 0; x < planes[p].width; ++x) {
                    // Luma runs from 16 to 235 and changes with the frame. Chroma runs from 64 to
                    // 191 and is the same in every frame.
                    const int value = p == 0 ? 16 + (x * 37 + y * 11 + frame * 50) % 220
                                             : 64 + (x * 13 + y * 29 + p * 40) % 128;
                    planes[p].data[y * planes[p].stride + x] = uint8_t(value);
                }
            }
        }
    };
    return testsupport::encodeTheora(clip);
}

class MovieElementWin32 : public enginetest::EngineWin32Test {
protected:
    void SetUp() override {
        EngineWin32Test::SetUp();
        // The engine must be running before the renderer is created over its device.
        ASSERT_TRUE(initiate());
        // The old root is saved so TearDown can restore it for other tests.
        savedRoot = ph::FileSystem::instance().root();
        ph::FileSystem::instance().setRoot(folder.path());
        testsupport::TheoraClip clip;
        clip.width = Width;
        clip.height = Height;
        clip.levels = testsupport::flatLevels(12);
        testsupport::writeFile(folder.file("movie.ogv"), testsupport::encodeTheora(clip));
        renderer = ph::adopt(new pr::DX8Renderer(EngineDevice(engine)));
    }
    void TearDown() override {
        // The renderer is dropped before the engine is torn down.
        renderer.reset();
        ph::FileSystem::instance().setRoot(savedRoot);
        EngineWin32Test::TearDown();
    }

    // Draws the scene into the back buffer over `background` (ARGB).
    void drawFrame(wf::CompositeObject& root, uint32_t background = 0xFF000000) {
        // An assertion failing in this helper returns only from the helper, and the calling test
        // carries on.
        ASSERT_TRUE(engine->Gfx_BeginScene(nullptr));
        engine->Gfx_Clear(background);
        // Each frame uses a new pass number, so changed transforms are recomputed.
        root.draw(++pass);
        engine->Gfx_EndScene();
    }

    ph::Pointer<pr::DX8Renderer> renderer;
    std::string savedRoot;
    int32_t pass = 0;
};

TEST_F(MovieElementWin32, PlaysTheClipsFramesIntoARealTexture) {
    ph::AutoreleasePool pool;
    wf::CompositeObject root;
    ph::Pointer<wf::MovieElement> movie = ph::adopt(new wf::MovieElement());
    movie->open("movie.ogv");
    ASSERT_TRUE(movie->isOpened());
    ASSERT_NE(movie->texture(), nullptr);
    // With its pivot in the centre and a scale of 2, the 64 x 48 picture covers x 36 to 164 and y
    // 52 to 148. So (40, 60) is inside it and (30, 100) is not.
    movie->setPosition({100, 100});
    movie->setScale({2, 2});
    root.addChild(movie.get());

    drawFrame(root, 0xFF0000FF);
    // No update has run yet, so the texture still holds its initial opaque black.
    EXPECT_EQ(backBufferPixel(100, 100), 0u) << "opaque black until the first frame";
    EXPECT_EQ(backBufferPixel(30, 100), 0x0000FFu) << "left of the scaled picture";

    // The same clip decoded beside the element, asked at the same times.
    ph::Pointer<ph::IInputStream> input =
        ph::adopt(ph::FileSystem::instance().openForReading("movie.ogv", false));
    ph::Pointer<wf::TheoraVideoClip> reference = ph::adopt(new wf::TheoraVideoClip(input.get()));
    uint32_t expectedWord = 0;
    std::vector<uint32_t> shown;
    float time = 0.0f;
    for (int update = 1; update <= 6; ++update) {
        movie->update(Step);
        time += Step;
        ph::Pointer<ph::Data<unsigned int>> frame = reference->frameAt(time);
        // When the reference returns no frame, the previous frame's word is kept.
        if (frame) {
            // The centre texel of the frame: row 24, column 32.
            expectedWord = frame->elements[(Height / 2) * Width + Width / 2];
        }
        if (update == 1 || update == 6) {
            SCOPED_TRACE(update);
            ASSERT_NE(expectedWord, 0u) << "the reference clip gave a frame";
            drawFrame(root);
            expectColourNear(screenColour(expectedWord), backBufferPixel(100, 100));
            expectColourNear(screenColour(expectedWord), backBufferPixel(40, 60));
            shown.push_back(backBufferPixel(100, 100));
        }
    }
    ASSERT_EQ(shown.size(), 2u);
    // Updates 1 and 6 must have shown different frames, or the comparison would prove little.
    EXPECT_NE(shown[0], shown[1]) << "two different frames were checked";
}

TEST_F(MovieElementWin32, OpaquePictureShowsExactlyWhatBlendingShowed) {
    testsupport::writeFile(folder.file("detail.ogv"), detailedMovie());
    ph::AutoreleasePool pool;
    wf::CompositeObject root;
    ph::Pointer<BlendedMovie> movie = ph::adopt(new BlendedMovie());
    movie->open("detail.ogv");
    ASSERT_NE(movie->texture(), nullptr);
    movie->setPosition({300, 250});
    // Non-integer factors make every screen pixel filter between texels.
    movie->setScale({4.37f, 3.61f}); // filtered between texels everywhere
    root.addChild(movie.get());
    movie->update(Step);
    // Two steps in, frame 1 is the one in the texture.
    movie->update(Step); // frame 1 is in the texture

    const uint32_t background = 0xFF336699; // would show through any alpha below 1
    drawFrame(root, background);
    const std::vector<uint32_t> blended = backBufferPixels();
    movie->blendAlways = false;
    drawFrame(root, background);
    DWORD blending = TRUE;
    // The render state left after the draw shows that blending was switched off.
    engineDevice()->GetRenderState(D3DRS_ALPHABLENDENABLE, &blending);
    EXPECT_EQ(DWORD(FALSE), blending) << "the picture was drawn without blending";
    const std::vector<uint32_t> opaque = backBufferPixels();

    ASSERT_FALSE(blended.empty());
    ASSERT_EQ(blended.size(), opaque.size());
    size_t picturePixels = 0, differing = 0, first = 0;
    for (size_t i = 0; i < blended.size(); ++i) {
        // Counts pixels that differ from the background's RGB, meaning pixels the picture covered.
        picturePixels += blended[i] != (background & 0xFFFFFF);
        // Only the index of the first difference is kept for the failure message.
        if (blended[i] != opaque[i] && differing++ == 0) {
            first = i;
        }
    }
    // The scaled picture covers about 4.37 x 3.61 x 3072, nearly 48,500 pixels, well above this
    // bound of four times the picture's area.
    EXPECT_GT(picturePixels, size_t(Width * Height * 4)) << "the picture was on screen";
    EXPECT_EQ(0u, differing) << "first at pixel " << first << std::hex << ": blended "
                             << blended[first] << ", opaque " << opaque[first];
}

TEST_F(MovieElementWin32, TextureIsOpaqueBlackOverItsWholeSurfaceRightAfterOpen) {
    pr::TextureSizeLimit powerOfTwo;
    powerOfTwo.powerOfTwo = true; // a surface taller than the picture
    // A power-of-two limit pads the 48-row picture to a 64-row surface, so the rows below the
    // picture are checked too.
    renderer->SetTextureSizeLimit(powerOfTwo);
    ph::Pointer<wf::MovieElement> movie = ph::adopt(new wf::MovieElement());
    movie->open("movie.ogv");
    pr::VideoTexture* texture = movie->texture();
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(texture->SurfaceWidth(), Width);
    ASSERT_EQ(texture->SurfaceHeight(), 64);
    const uint32_t* pixels = texture->Lock(pr::Rect(), pr::LockReadOnly);
    ASSERT_NE(pixels, nullptr);
    std::vector<uint32_t> wrong;
    for (int y = 0; y < texture->SurfaceHeight(); ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(
            reinterpret_cast<const uint8_t*>(pixels) + size_t(y) * size_t(texture->Pitch()));
        for (int x = 0; x < texture->SurfaceWidth(); ++x) {
            if (row[x] != 0xFF000000u) {
                // Each wrong pixel is stored as row x 1000 + column.
                wrong.push_back(uint32_t(y * 1000 + x));
            }
        }
    }
    texture->Unlock();
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " pixels not opaque black, the first at "
                               << (wrong.empty() ? 0 : wrong[0]) << " (row * 1000 + column)";
}

TEST_F(MovieElementWin32, PictureIsTheMoviesSizeWithItsPivotInTheCentre) {
    ph::Pointer<wf::MovieElement> movie = ph::adopt(new wf::MovieElement());
    movie->open("movie.ogv");
    ASSERT_NE(movie->animation(), nullptr);
    EXPECT_EQ(movie->animation()->Width(), float(Width));
    EXPECT_EQ(movie->animation()->Height(), float(Height));
    // The 64 x 48 picture has its pivot at (32, 24).
    EXPECT_EQ(movie->pivot(), ph::Vector<float>(Width / 2, Height / 2));
    EXPECT_TRUE(movie->spriteFlags() & wf::SpriteElement::HitByShape);
}

} // namespace
