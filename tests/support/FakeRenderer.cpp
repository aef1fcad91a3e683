/*
 * Implements in-memory textures and a renderer that logs its texture requests, for tests of the
 * rendering layer's picture code. Each FakeTexture stores its surface as ARGB words in pixels,
 * rowWords() per row, and records every granted lock, every upload pointer and every opacity
 * query. padRows lengthens rows with a marker word so paddingUntouched can tell whether writes
 * stayed inside the surface. FakeRenderer makes itself the current renderer when constructed and
 * creates textures whose surfaces can be enlarged by surfacePadding.
 */
#include "tests/support/FakeRenderer.h"

#include "pr/PictureUpload.h"

#include <algorithm>
#include <cstddef>

namespace testsupport {

namespace {
// Every channel at full value, alpha included; used to fill white textures.
enum : uint32_t { White = 0xFFFFFFFFu };
}

// Image and picture size are the asked size and the surface is never smaller: FakeTexture(10, 10,
// 16, 12) gets a 16 x 12 surface of zero words, and a surface size of 0 means the image size.
FakeTexture::FakeTexture(int width, int height, int surfaceWidth, int surfaceHeight) {
    SetImageSize(width, height);
    SetPictureSize(width, height);
    SetSurfaceSize(std::max(width, surfaceWidth), std::max(height, surfaceHeight));
    pixels.assign(size_t(SurfaceWidth()) * SurfaceHeight(), 0);
}

// The current surface is copied out first so pixels already written survive the new layout; then
// each row grows by extraWords words of PaddingWord, e.g. a 4-wide surface with padRows(2) gets
// 6-word rows whose last 2 words are PaddingWord.
void FakeTexture::padRows(int extraWords) {
    const std::vector<uint32_t> surface = surfacePixels();
    padding = extraWords;
    pixels.assign(size_t(rowWords()) * SurfaceHeight(), PaddingWord);
    for (int y = 0; y < SurfaceHeight(); ++y) {
        std::copy_n(surface.begin() + ptrdiff_t(y) * SurfaceWidth(), SurfaceWidth(),
                    pixels.begin() + ptrdiff_t(y) * rowWords());
    }
}

// Steps rowWords() per row but copies only SurfaceWidth() words, which drops the padding.
std::vector<uint32_t> FakeTexture::surfacePixels() const {
    std::vector<uint32_t> surface;
    for (int y = 0; y < SurfaceHeight(); ++y) {
        const auto row = pixels.begin() + ptrdiff_t(y) * rowWords();
        surface.insert(surface.end(), row, row + SurfaceWidth());
    }
    return surface;
}

// Checks the words from SurfaceWidth() to rowWords() in each row; with no padding that range is
// empty and the answer is true.
bool FakeTexture::paddingUntouched() const {
    for (int y = 0; y < SurfaceHeight(); ++y) {
        const auto row = pixels.begin() + ptrdiff_t(y) * rowWords();
        if (!std::all_of(row + SurfaceWidth(), row + rowWords(),
                         [](uint32_t word) { return word == PaddingWord; })) {
            return false;
        }
    }
    return true;
}

EngineTexture FakeTexture::NativeHandle() {
    return reinterpret_cast<EngineTexture>(this); // distinct per texture, never dereferenced
}

// A zero width or height asks for the whole surface and returns its first word; any other
// rectangle must lie inside the surface. A second Lock before Unlock, or a rectangle outside,
// returns null and records nothing.
uint32_t* FakeTexture::Lock(const pr::Rect& rect, int mode) {
    if (IsLocked()) {
        return nullptr;
    }
    const bool whole = rect.w == 0 || rect.h == 0;
    if (!whole && (rect.x < 0 || rect.y < 0 || rect.x + rect.w > SurfaceWidth() ||
                   rect.y + rect.h > SurfaceHeight())) {
        return nullptr;
    }
    locks.push_back(rect);
    // The pitch is in bytes, four per word of a padded row: rowWords() 6 gives a pitch of 24.
    SetLocked(true, rowWords() * 4, mode);
    // The pointer is the rectangle's top-left word; the caller must step rows by the pitch, not by
    // the rectangle's width.
    return pixels.data() + (whole ? 0 : size_t(rect.y) * rowWords() + rect.x);
}

void FakeTexture::Unlock() {
    SetLocked(false, 0);
}

// Every call is counted, even when the lock is refused. A point outside the surface, or a texture
// already locked, answers not opaque.
bool FakeTexture::IsOpaqueAt(int x, int y, int threshold) {
    ++opaqueQueries;
    uint32_t* pixel = Lock(pr::Rect{x, y, 1, 1}, pr::LockReadOnly);
    if (pixel == nullptr) {
        return false;
    }
    // Alpha is the top byte of the ARGB word; e.g. 0x80 is 128, which meets a threshold of 128.
    const int alpha = int(*pixel >> 24);
    Unlock();
    return alpha >= threshold;
}

void FakeTexture::UploadFrame(const uint32_t* words) {
    // The pointer is recorded, not the words, before they go to pr::uploadPicture with this
    // texture, so tests can check which buffers were uploaded and in what order.
    uploads.push_back(words);
    pr::uploadPicture(*this, words);
}

FakeRenderer::FakeRenderer() {
    // From here on, code that asks for the current renderer gets this object.
    pr::setCurrentRenderer(this);
}

pr::Texture* FakeRenderer::CreateTextureFromMemory(const void*, uint32_t size, bool mipmaps) {
    // The data itself is ignored; only its size and the mipmap flag are logged, the flag as 0 or
    // 1, e.g. "CreateTextureFromMemory(1024, 1)".
    calls.push_back("CreateTextureFromMemory(" + std::to_string(size) + ", " +
                    std::to_string(mipmaps) + ")");
    // With acceptImages false the call is still logged but returns null.
    return acceptImages ? new FakeTexture(imageSize, imageSize) : nullptr;
}

pr::Texture* FakeRenderer::CreateTextureFromFile(const std::string& path, bool mipmaps) {
    calls.push_back("CreateTextureFromFile(" + path + ", " + std::to_string(mipmaps) + ")");
    // Only paths listed in imageFiles succeed, each as a square of imageSize.
    return imageFiles.count(path) != 0 ? new FakeTexture(imageSize, imageSize) : nullptr;
}

pr::Texture* FakeRenderer::CreateTexture(int width, int height) {
    calls.push_back("CreateTexture(" + std::to_string(width) + ", " + std::to_string(height) + ")");
    // The surface is surfacePadding larger in each direction, e.g. 100 x 50 with padding 28 gives
    // a 128 x 78 surface.
    return new FakeTexture(width, height, width + surfacePadding, height + surfacePadding);
}

pr::VideoTexture* FakeRenderer::CreateWhiteTexture(int width, int height) {
    calls.push_back("CreateWhiteTexture(" + std::to_string(width) + ", " + std::to_string(height) +
                    ")");
    FakeTexture* texture =
        new FakeTexture(width, height, width + surfacePadding, height + surfacePadding);
    // Every word, the slack beyond the asked size included, is filled with White.
    std::fill(texture->pixels.begin(), texture->pixels.end(), White);
    return texture;
}

} // namespace testsupport
