/*
 * Checks D3DXSaveSurfaceToFileA against the shared real Direct3D 8 device. Each test fills the
 * back buffer or a managed texture with known pixels, saves it as a BMP into a per-test temporary
 * folder, and reads the file back. Header fields are read straight from the bytes through field.
 * decode hands the whole file to stb_image, so the pixel checks do not depend on the saver's own
 * row layout. Picture keeps stb's top-row-first RGB, so at(x, y) uses screen coordinates whichever
 * way the BMP stores its rows. The last test checks that bad arguments fail and leave no file
 * behind.
 */
#include "engine/d3dx/D3dxDX8.h"
#include "tests/engine/d3dx/DX8TestDevice.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using testsupport::DX8TestDevice;

// Reads a little-endian unsigned value of `bytes` bytes starting at offset `at`, building it from
// the last byte down; for example, bytes 36 00 00 00 give 0x36 = 54. The caller must keep at +
// bytes within the string.
std::uint32_t field(const std::string& file, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        v = (v << 8) | std::uint8_t(file[at + std::size_t(i)]);
    }
    return v;
}

// The BMP read back by an independent decoder: RGB per pixel, top row first.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
    // Packs the pixel as 0xRRGGBB, so pure red reads 0xFF0000; x and y must lie inside the
    // picture.
    std::uint32_t at(int x, int y) const {
        const std::uint8_t* p = &rgb[std::size_t(y * width + x) * 3];
        return (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2];
    }
};

// Asks stb for exactly three channels, whatever the file holds. When stb cannot read the file, the
// picture stays 0 x 0 with no pixels, and the callers' ASSERT_EQ on width stops the test before
// at() indexes the empty vector.
Picture decode(const std::string& file) {
    Picture picture;
    int channels = 0;
    stbi_uc* pixels =
        stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(file.data()), int(file.size()),
                              &picture.width, &picture.height, &channels, 3);
    if (pixels) {
        picture.rgb.assign(pixels, pixels + picture.width * picture.height * 3);
        stbi_image_free(pixels);
    }
    return picture;
}

// Every test in the suite uses the one shared device, while dir gives each test its own place to
// write files.
class DX8SurfaceSaverWin32Test : public testing::Test {
protected:
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs with a null device;
    // the message carries the reason that open recorded.
    void SetUp() override {
        device = DX8TestDevice::shared().device();
        ASSERT_NE(device, nullptr) << DX8TestDevice::shared().error();
    }

    IDirect3DDevice8* device = nullptr;
    testsupport::TempDir dir;
};

TEST_F(DX8SurfaceSaverWin32Test, BackBufferBecomesABottomUp24BitBmp) {
    // Blue everywhere, red in the top-left 8 x 8 pixels.
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0), D3D_OK);
    // D3DRECT holds x1, y1, x2, y2, so this clears x and y from 0 to 7.
    const D3DRECT corner = {0, 0, 8, 8};
    ASSERT_EQ(device->Clear(1, &corner, D3DCLEAR_TARGET, 0xFFFF0000, 1.0f, 0), D3D_OK);
    IDirect3DSurface8* back = nullptr;
    // The reference GetBackBuffer adds is released right after the save and before the result is
    // checked, so a failing ASSERT does not leak it.
    ASSERT_EQ(device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
    const std::string path = dir.file("shot000.bmp");
    const HRESULT hr = D3DXSaveSurfaceToFileA(path.c_str(), D3DXIFF_BMP, back, nullptr, nullptr);
    back->Release();
    ASSERT_EQ(hr, D3D_OK);

    const std::string file = testsupport::readFile(path);
    // 54 bytes are the 14-byte file header plus the 40-byte info header; the size must be checked
    // before field reads offsets up to 29.
    ASSERT_GE(file.size(), 54u);
    EXPECT_EQ(file.substr(0, 2), "BM");
    // Offsets 2, 10, 18, 22 and 28 hold the file size, the pixel data offset, the width, the
    // height and the bits per pixel.
    EXPECT_EQ(field(file, 2, 4), file.size());
    EXPECT_EQ(field(file, 10, 4), 54u);
    EXPECT_EQ(field(file, 18, 4), 64u);
    EXPECT_EQ(field(file, 22, 4), 48u); // positive: bottom-up rows
    EXPECT_EQ(field(file, 28, 2), 24u);
    // Each row holds 64 x 3 = 192 bytes, already a multiple of four, so there is no padding: 54 +
    // 192 x 48 = 9270.
    EXPECT_EQ(file.size(), 54u + 64u * 3u * 48u);
    // The last row in the file is the top of the picture: red, stored B, G, R.
    const std::size_t topRow = 54 + 47 * 64 * 3;
    // Row 47 starts at 54 + 47 x 192 = 9078, and its first pixel is x = 0, inside the red corner.
    EXPECT_EQ(file.substr(topRow, 3), std::string("\0\0\xff", 3));
    // The first row in the file is the bottom of the picture, which is blue and stored ff 00 00.
    EXPECT_EQ(file.substr(54, 3), std::string("\xff\0\0", 3));

    const Picture picture = decode(file);
    ASSERT_EQ(picture.width, 64);
    // stb returns rows top first, so (7, 7) is the last red pixel of the corner and (8, 7) is the
    // blue pixel beside it.
    EXPECT_EQ(picture.at(7, 7), 0xFF0000u);
    EXPECT_EQ(picture.at(8, 7), 0x0000FFu);
    EXPECT_EQ(picture.at(63, 47), 0x0000FFu);
}

TEST_F(DX8SurfaceSaverWin32Test, SavesSurfacesOfEachFormatWithPaddedRows) {
    // 3 x 2 pixels, so that each 9-byte row needs padding to 12.
    struct Case {
        D3DFORMAT format;
        // bytes is the pixel size in the surface, pixels holds each value in its low bytes, and
        // rgb is the colour the BMP must show once any alpha is dropped.
        int bytes;
        std::uint32_t pixels[6];
        std::uint32_t rgb[6];
    };
    // The 16-bit expectations come from widening each channel by repeating its top bits. R5G6B5
    // 0x8410 has red 16, green 32 and blue 16: 16 << 3 | 16 >> 2 = 0x84 and 32 << 2 | 32 >> 4 =
    // 0x82, giving 0x848284. A 4-bit channel n becomes n x 17, so 0x8123 gives 0x112233.
    const Case cases[] = {
        {D3DFMT_A8R8G8B8,
         4,
         {0x00FF0000, 0xFF00FF00, 0x800000FF, 0xFFFFFFFF, 0xFF000000, 0xFF123456},
         {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0x123456}},
        {D3DFMT_X8R8G8B8,
         4,
         {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00FFFFFF, 0x00000000, 0x00123456},
         {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0x123456}},
        {D3DFMT_R5G6B5,
         2,
         {0xF800, 0x07E0, 0x001F, 0xFFFF, 0x0000, 0x8410},
         {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0x848284}},
        {D3DFMT_X1R5G5B5,
         2,
         {0x7C00, 0x03E0, 0x001F, 0x7FFF, 0x0000, 0x4210},
         {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0x848484}},
        {D3DFMT_A4R4G4B4,
         2,
         {0x0F00, 0xF0F0, 0x000F, 0xFFFF, 0xF000, 0x8123},
         {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0x112233}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.format));
        // Formats the device cannot hold as textures are passed over silently rather than counted
        // as failures.
        if (!DX8TestDevice::shared().supportsTexture(c.format)) {
            continue;
        }
        IDirect3DTexture8* texture = nullptr;
        ASSERT_EQ(device->CreateTexture(3, 2, 1, 0, c.format, D3DPOOL_MANAGED, &texture), D3D_OK);
        D3DLOCKED_RECT locked;
        ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
        // Pixel i goes to row i / 3 and column i % 3. Rows start Pitch bytes apart, which may be
        // more than 3 x bytes. On this little-endian platform the memcpy takes the low bytes of
        // the value, so a 16-bit format receives its 16-bit pixel.
        for (int i = 0; i < 6; ++i) {
            auto* row = static_cast<std::uint8_t*>(locked.pBits) + (i / 3) * locked.Pitch;
            std::memcpy(row + (i % 3) * c.bytes, &c.pixels[i], std::size_t(c.bytes));
        }
        texture->UnlockRect(0);
        IDirect3DSurface8* surface = nullptr;
        texture->GetSurfaceLevel(0, &surface);
        // Every case writes to the same path, overwriting the previous case's file.
        const std::string path = dir.file("surface.bmp");
        const HRESULT hr =
            D3DXSaveSurfaceToFileA(path.c_str(), D3DXIFF_BMP, surface, nullptr, nullptr);
        // Both references are dropped before the result is checked, so a failing ASSERT does not
        // leak them.
        surface->Release();
        texture->Release();
        ASSERT_EQ(hr, D3D_OK);
        const std::string file = testsupport::readFile(path);
        // Rows of 3 x 3 = 9 bytes are padded to 12, so the two rows add 24 bytes to the 54-byte
        // header.
        EXPECT_EQ(file.size(), 54u + 12u * 2u);
        const Picture picture = decode(file);
        ASSERT_EQ(picture.width, 3);
        ASSERT_EQ(picture.height, 2);
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(picture.at(i % 3, i / 3), c.rgb[i]) << "pixel " << i;
        }
    }
}

TEST_F(DX8SurfaceSaverWin32Test, SavesOnlyTheRectangleAskedFor) {
    IDirect3DTexture8* texture = nullptr;
    ASSERT_EQ(device->CreateTexture(4, 4, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &texture),
              D3D_OK);
    D3DLOCKED_RECT locked;
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            const std::uint32_t v = std::uint32_t(x * 0x10 + y); // blue channel = x*16 + y
            std::memcpy(static_cast<std::uint8_t*>(locked.pBits) + y * locked.Pitch + x * 4, &v, 4);
        }
    }
    texture->UnlockRect(0);
    IDirect3DSurface8* surface = nullptr;
    texture->GetSurfaceLevel(0, &surface);
    // RECT is left, top, right, bottom, with right and bottom excluded, so this keeps columns 1
    // and 2 of rows 2 and 3.
    const RECT area = {1, 2, 3, 4};
    const std::string path = dir.file("part.bmp");
    const HRESULT hr = D3DXSaveSurfaceToFileA(path.c_str(), D3DXIFF_BMP, surface, nullptr, &area);
    surface->Release();
    texture->Release();
    ASSERT_EQ(hr, D3D_OK);
    const Picture picture = decode(testsupport::readFile(path));
    ASSERT_EQ(picture.width, 2);
    ASSERT_EQ(picture.height, 2);
    // The top-left saved pixel is source (1, 2), with blue 1 x 16 + 2 = 0x12; the bottom-right is
    // (2, 3), giving 0x23.
    EXPECT_EQ(picture.at(0, 0), 0x12u);
    EXPECT_EQ(picture.at(1, 1), 0x23u);
}

TEST_F(DX8SurfaceSaverWin32Test, RefusesWhatItCannotWrite) {
    IDirect3DSurface8* back = nullptr;
    ASSERT_EQ(device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
    const std::string path = dir.file("refused.bmp");
    // outside runs past the 64-pixel width of the back buffer, and empty has no width because its
    // left equals its right.
    const RECT outside = {60, 40, 65, 48};
    const RECT empty = {5, 5, 5, 9};
    // The next five calls are refused for a PNG target, a null surface, a null path and the two
    // rectangles, and none of them may leave a file at the path.
    EXPECT_TRUE(FAILED(D3DXSaveSurfaceToFileA(path.c_str(), D3DXIFF_PNG, back, nullptr, nullptr)));
    EXPECT_TRUE(
        FAILED(D3DXSaveSurfaceToFileA(path.c_str(), D3DXIFF_BMP, nullptr, nullptr, nullptr)));
    EXPECT_TRUE(FAILED(D3DXSaveSurfaceToFileA(nullptr, D3DXIFF_BMP, back, nullptr, nullptr)));
    EXPECT_TRUE(FAILED(D3DXSaveSurfaceToFileA(path.c_str(), D3DXIFF_BMP, back, nullptr, &outside)));
    EXPECT_TRUE(FAILED(D3DXSaveSurfaceToFileA(path.c_str(), D3DXIFF_BMP, back, nullptr, &empty)));
    EXPECT_FALSE(testsupport::fileExists(path));
    // A folder that does not exist makes the file impossible to open, and that must also surface
    // as a failed HRESULT.
    const std::string noFolder = dir.file("missing/shot.bmp");
    EXPECT_TRUE(
        FAILED(D3DXSaveSurfaceToFileA(noFolder.c_str(), D3DXIFF_BMP, back, nullptr, nullptr)));
    back->Release();
}

} // namespace
