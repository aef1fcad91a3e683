/*
 * Drives D3DXCreateTextureFromFileInMemoryEx on the shared real Direct3D 8 device, using image
 * files built in memory by the fixture helpers. load passes a LoadOptions through in the call's
 * argument order, and TexturePtr owns the texture that comes back. argbPixels and rawLevel lock a
 * level read-only to compare its contents: the first as 32-bit ARGB values, the second as raw
 * bytes without pitch padding. The tests cover decoding each file kind, keeping or converting DDS
 * formats, compressing, mip chains, scaling, colour keys, the default pool, and refusing bad data
 * or bad arguments.
 */
#include "engine/d3dx/D3dxDX8.h"
#include "tests/engine/d3dx/DX8TestDevice.h"
#include "tests/support/ImageFixtures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using testsupport::DdsFormat;
using testsupport::DX8TestDevice;
using testsupport::le16;
using testsupport::le32;

// Holds one reference to a texture.
struct TexturePtr {
    IDirect3DTexture8* p = nullptr;
    TexturePtr() = default;
    // Copying is deleted so that no two holders release the same reference.
    TexturePtr(const TexturePtr&) = delete;
    TexturePtr& operator=(const TexturePtr&) = delete;
    // Releases on scope exit, so a failing ASSERT partway through a test still drops the texture.
    ~TexturePtr() {
        if (p) {
            p->Release();
        }
    }
};

// The defaults keep the file's format and size, with one level, no filter, the managed pool and no
// colour key; each test changes only the fields it needs.
struct LoadOptions {
    D3DFORMAT format = D3DFMT_UNKNOWN;
    UINT mipLevels = 1;
    UINT width = D3DX_DEFAULT;
    UINT height = D3DX_DEFAULT;
    DWORD filter = D3DX_FILTER_NONE;
    D3DPOOL pool = D3DPOOL_MANAGED;
    D3DCOLOR colorKey = 0;
};

// desc stays zeroed if GetLevelDesc fails, so a missing level reads as 0 x 0 rather than as
// garbage.
D3DSURFACE_DESC levelDesc(IDirect3DTexture8* texture, UINT level) {
    D3DSURFACE_DESC desc = {};
    texture->GetLevelDesc(level, &desc);
    return desc;
}

// The level's pixels as ARGB values, row after row (32-bit formats only).
std::vector<std::uint32_t> argbPixels(IDirect3DTexture8* texture, UINT level) {
    const D3DSURFACE_DESC desc = levelDesc(texture, level);
    std::vector<std::uint32_t> out;
    D3DLOCKED_RECT locked;
    // A texture in the default pool cannot be locked, which is why the default-pool test copies
    // its level to system memory first.
    if (FAILED(texture->LockRect(level, &locked, nullptr, D3DLOCK_READONLY))) {
        ADD_FAILURE() << "level " << level << " cannot be locked";
        return out;
    }
    // Rows are Pitch bytes apart, possibly more than 4 x Width, so each row start comes from
    // Pitch; memcpy reads each pixel without assuming alignment.
    for (UINT y = 0; y < desc.Height; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(locked.pBits) + y * UINT(locked.Pitch);
        for (UINT x = 0; x < desc.Width; ++x) {
            std::uint32_t v;
            std::memcpy(&v, row + 4 * x, 4);
            out.push_back(v);
        }
    }
    texture->UnlockRect(level);
    return out;
}

// `rows` rows of `rowBytes` bytes from the level, without the pitch padding.
std::string rawLevel(IDirect3DTexture8* texture, UINT level, std::size_t rowBytes, int rows) {
    std::string out;
    D3DLOCKED_RECT locked;
    if (FAILED(texture->LockRect(level, &locked, nullptr, D3DLOCK_READONLY))) {
        ADD_FAILURE() << "level " << level << " cannot be locked";
        return out;
    }
    // For a compressed level, a row here is a row of 4 x 4 blocks, so a 4 x 4 DXT level is one row
    // of 8 or 16 bytes.
    for (int y = 0; y < rows; ++y) {
        out.append(static_cast<const char*>(locked.pBits) + std::size_t(y) * UINT(locked.Pitch),
                   rowBytes);
    }
    texture->UnlockRect(level);
    return out;
}

// Comparing the hex strings makes a failing EXPECT print both values as eight hex digits.
std::string hex(std::uint32_t v) {
    char text[16];
    std::snprintf(text, sizeof text, "%08X", unsigned(v));
    return text;
}

class DX8TextureLoaderWin32Test : public testing::Test {
protected:
    void SetUp() override {
        device = DX8TestDevice::shared().device();
        ASSERT_NE(device, nullptr) << DX8TestDevice::shared().error();
    }

    // The mip filter is left at D3DX_DEFAULT, and no palette is requested.
    HRESULT load(const std::string& file, TexturePtr& out, const LoadOptions& options = {},
                 D3DXIMAGE_INFO* info = nullptr) {
        return D3DXCreateTextureFromFileInMemoryEx(
            device, file.data(), UINT(file.size()), options.width, options.height,
            options.mipLevels, 0, options.format, options.pool, options.filter, D3DX_DEFAULT,
            options.colorKey, info, nullptr, &out.p);
    }

    static bool supports(D3DFORMAT format) {
        return DX8TestDevice::shared().supportsTexture(format);
    }

    IDirect3DDevice8* device = nullptr;
};

// 3 x 2 pixels covering opaque, half and fully transparent alpha.
const std::uint8_t kRgba3x2[] = {255, 0,   0,   255, 0, 255, 0, 128, 0,  0,  255, 0,
                                 255, 255, 255, 255, 0, 0,   0, 255, 10, 20, 30,  40};

// Copies the first three bytes of each four-byte pixel, so the RGB fixtures hold the same colours
// as the RGBA ones.
std::vector<std::uint8_t> dropAlpha(const std::uint8_t* rgba, std::size_t pixels) {
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i < pixels; ++i) {
        out.insert(out.end(), rgba + 4 * i, rgba + 4 * i + 3);
    }
    return out;
}

TEST_F(DX8TextureLoaderWin32Test, DecodesEachFileKindWithItsSizeFormatAndPixels) {
    const std::vector<std::uint8_t> rgba(kRgba3x2, kRgba3x2 + sizeof kRgba3x2);
    const std::vector<std::uint8_t> rgb = dropAlpha(kRgba3x2, 6);
    // ARGB of the six pixels; the last, RGBA 10, 20, 30, 40, becomes alpha 0x28 with 0x0A, 0x14,
    // 0x1E, giving 0x280A141E.
    const std::vector<std::uint32_t> withAlpha = {0xFFFF0000, 0x8000FF00, 0x000000FF,
                                                  0xFFFFFFFF, 0xFF000000, 0x280A141E};
    const std::vector<std::uint32_t> opaque = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF,
                                               0xFFFFFFFF, 0xFF000000, 0xFF0A141E};
    struct Case {
        const char* name;
        std::string file;
        int width, height;
        D3DXIMAGE_FILEFORMAT kind;
        D3DFORMAT format;
        std::vector<std::uint32_t> pixels;
        // Largest allowed difference per channel; it is non-zero only for JPEG, which is lossy.
        int tolerance;
    };
    // Files with alpha must load as A8R8G8B8 and files without alpha as X8R8G8B8, whose unused top
    // byte reads 0xFF.
    const Case cases[] = {
        {"png with alpha", testsupport::pngFile(3, 2, 4, rgba), 3, 2, D3DXIFF_PNG, D3DFMT_A8R8G8B8,
         withAlpha, 0},
        {"png without alpha", testsupport::pngFile(3, 2, 3, rgb), 3, 2, D3DXIFF_PNG,
         D3DFMT_X8R8G8B8, opaque, 0},
        {"bmp", testsupport::bmpFile(3, 2, 3, rgb), 3, 2, D3DXIFF_BMP, D3DFMT_X8R8G8B8, opaque, 0},
        {"tga with alpha", testsupport::tgaFile(3, 2, 4, rgba), 3, 2, D3DXIFF_TGA, D3DFMT_A8R8G8B8,
         withAlpha, 0},
        {"jpeg", testsupport::jpgFile(8, 8, 3, std::vector<std::uint8_t>(8 * 8 * 3, 0)), 8, 8,
         D3DXIFF_JPG, D3DFMT_X8R8G8B8, std::vector<std::uint32_t>(64, 0xFF000000), 2},
        {"jpeg with a colour",
         testsupport::jpgFile(8, 8, 3,
                              [] {
                                  std::vector<std::uint8_t> p;
                                  for (int i = 0; i < 64; ++i) {
                                      p.insert(p.end(), {200, 100, 50});
                                  }
                                  return p;
                              }()),
         8, 8, D3DXIFF_JPG, D3DFMT_X8R8G8B8, std::vector<std::uint32_t>(64, 0xFFC86432), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TexturePtr texture;
        D3DXIMAGE_INFO info = {};
        ASSERT_EQ(load(c.file, texture, {}, &info), D3D_OK);
        EXPECT_EQ(info.Width, UINT(c.width));
        EXPECT_EQ(info.Height, UINT(c.height));
        EXPECT_EQ(info.MipLevels, 1u);
        EXPECT_EQ(info.ImageFileFormat, c.kind);
        EXPECT_EQ(info.Format, c.format);
        EXPECT_EQ(info.ResourceType, D3DRTYPE_TEXTURE);
        EXPECT_EQ(texture.p->GetLevelCount(), 1u);
        const D3DSURFACE_DESC desc = levelDesc(texture.p, 0);
        EXPECT_EQ(desc.Format, c.format);
        // The texture may be larger than the image, so pixels are indexed with the level's own
        // width and only the image's area is checked.
        ASSERT_GE(desc.Width, UINT(c.width));
        ASSERT_GE(desc.Height, UINT(c.height));
        const std::vector<std::uint32_t> pixels = argbPixels(texture.p, 0);
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                const std::uint32_t got = pixels[std::size_t(y) * desc.Width + std::size_t(x)];
                const std::uint32_t want = c.pixels[std::size_t(y * c.width + x)];
                // Each of the four bytes is compared on its own, so the tolerance applies per
                // channel.
                for (int shift = 0; shift < 32; shift += 8) {
                    const int diff = int((got >> shift) & 0xff) - int((want >> shift) & 0xff);
                    EXPECT_LE(std::abs(diff), c.tolerance)
                        << "pixel " << x << "," << y << ": " << hex(got) << " vs " << hex(want);
                }
            }
        }
    }
}

// 4 x 4 DDS cases: each row repeats the same four pixels (or one block for DXT).
struct DdsCase {
    const char* name;
    DdsFormat ddsFormat;
    D3DFORMAT format;
    std::string level;                  // 4 x 4 level data
    std::vector<std::uint32_t> rowArgb; // the four pixels of each row as ARGB
};

// Four copies of one row make the four rows of a 4 x 4 level.
std::string repeatRows(const std::string& row) {
    return row + row + row + row;
}

// 0xE4 is binary 11 10 01 00, and indices are read from the low bits up, so each row uses 0, 1, 2,
// 3. The first end point is above the second, so indices 2 and 3 lie a third and two thirds of the
// way along: red 0xAA with blue 0x55, then red 0x55 with blue 0xAA.
std::string dxtColorBlock() {
    // Red and blue end points; the pixels of every row use the indices 0, 1, 2, 3.
    return le16(0xF800) + le16(0x001F) + std::string(4, char(0xE4));
}

// An interpolated alpha block whose rows all use the given four indices.
std::string dxt5AlphaBlock(std::uint8_t a0, std::uint8_t a1, const unsigned (&indices)[4]) {
    // Pixel i takes 3 bits starting at bit 3 x i, so 16 pixels fill 48 bits, written after the two
    // end points as six bytes, low byte first.
    std::uint64_t bits = 0;
    for (int i = 0; i < 16; ++i) {
        bits |= std::uint64_t(indices[i % 4]) << (3 * i);
    }
    std::string out = {char(a0), char(a1)};
    for (int i = 0; i < 6; ++i) {
        out += char((bits >> (8 * i)) & 0xff);
    }
    return out;
}

// Each DdsFormat gives either a four-character code or, when that is null, the bit count and the
// red, green, blue and alpha masks.
std::vector<DdsCase> ddsCases() {
    // A1R5G5B5 0xFC00 has the alpha bit set and red 31, so it reads 0xFFFF0000, while 0x4210 has
    // alpha clear and channels of 16, so it reads 0x00848484. In DXT3, the row bytes 0x50, 0xFA
    // give 4-bit alphas 0, 5, 10, 15 from the low nibble up, which widen to 0x00, 0x55, 0xAA,
    // 0xFF.
    return {
        {"A8R8G8B8",
         {nullptr, 32, 0xff0000, 0xff00, 0xff, 0xff000000},
         D3DFMT_A8R8G8B8,
         repeatRows(le32(0x80FF0000) + le32(0xFF00FF00) + le32(0x000000FF) + le32(0x12345678)),
         {0x80FF0000, 0xFF00FF00, 0x000000FF, 0x12345678}},
        {"X8R8G8B8",
         {nullptr, 32, 0xff0000, 0xff00, 0xff, 0},
         D3DFMT_X8R8G8B8,
         repeatRows(le32(0x00FF0000) + le32(0x0000FF00) + le32(0x000000FF) + le32(0x00112233)),
         {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF112233}},
        {"R5G6B5",
         {nullptr, 16, 0xf800, 0x7e0, 0x1f, 0},
         D3DFMT_R5G6B5,
         repeatRows(le16(0xF800) + le16(0x07E0) + le16(0x001F) + le16(0x8410)),
         {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF848284}},
        {"A1R5G5B5",
         {nullptr, 16, 0x7c00, 0x3e0, 0x1f, 0x8000},
         D3DFMT_A1R5G5B5,
         repeatRows(le16(0xFC00) + le16(0x03E0) + le16(0x801F) + le16(0x4210)),
         {0xFFFF0000, 0x0000FF00, 0xFF0000FF, 0x00848484}},
        {"A4R4G4B4",
         {nullptr, 16, 0xf00, 0xf0, 0xf, 0xf000},
         D3DFMT_A4R4G4B4,
         repeatRows(le16(0xF800) + le16(0x80F0) + le16(0x000F) + le16(0x1234)),
         {0xFF880000, 0x8800FF00, 0x000000FF, 0x11223344}},
        {"DXT1",
         {"DXT1", 0, 0, 0, 0, 0},
         D3DFMT_DXT1,
         dxtColorBlock(),
         {0xFFFF0000, 0xFF0000FF, 0xFFAA0055, 0xFF5500AA}},
        {"DXT3",
         {"DXT3", 0, 0, 0, 0, 0},
         D3DFMT_DXT3,
         repeatRows(std::string{char(0x50), char(0xFA)}) + dxtColorBlock(),
         {0x00FF0000, 0x550000FF, 0xAAAA0055, 0xFF5500AA}},
        {"DXT5",
         {"DXT5", 0, 0, 0, 0, 0},
         D3DFMT_DXT5,
         // 0 and 255 as end points select six steps of exactly 51, then 0 and 255.
         dxt5AlphaBlock(0, 255, {1, 2, 3, 0}) + dxtColorBlock(),
         {0xFFFF0000, 0x330000FF, 0x66AA0055, 0x005500AA}},
        {"DXT5 with eight alpha steps",
         {"DXT5", 0, 0, 0, 0, 0},
         D3DFMT_DXT5,
         // 70 over 0 gives exact steps of 10: indices 0, 1, 2, 7 read 70, 0, 60, 10.
         dxt5AlphaBlock(70, 0, {0, 1, 2, 7}) + dxtColorBlock(),
         {0x46FF0000, 0x000000FF, 0x3CAA0055, 0x0A5500AA}},
        {"DXT1 with transparent pixels",
         {"DXT1", 0, 0, 0, 0, 0},
         D3DFMT_DXT1,
         // Equal end points select three colours and transparent black for index 3.
         le16(0x07E0) + le16(0x07E0) + std::string(4, char(0xE4)),
         {0xFF00FF00, 0xFF00FF00, 0xFF00FF00, 0x00000000}},
    };
}

TEST_F(DX8TextureLoaderWin32Test, DdsKeepsItsOwnFormatAndBytes) {
    for (const DdsCase& c : ddsCases()) {
        SCOPED_TRACE(c.name);
        // The default options keep the file's format, so the level must hold the file's exact
        // bytes; a device without the format counts as a failure here, not a skip.
        if (!supports(c.format)) {
            ADD_FAILURE() << "the device takes no " << c.name << " textures";
            continue;
        }
        const std::string file = testsupport::ddsFile(c.ddsFormat, 4, 4, 0, c.level);
        TexturePtr texture;
        D3DXIMAGE_INFO info = {};
        ASSERT_EQ(load(file, texture, {}, &info), D3D_OK);
        EXPECT_EQ(info.Width, 4u);
        EXPECT_EQ(info.Height, 4u);
        EXPECT_EQ(info.Format, c.format);
        EXPECT_EQ(info.ImageFileFormat, D3DXIFF_DDS);
        EXPECT_EQ(levelDesc(texture.p, 0).Format, c.format);
        const bool compressed = c.ddsFormat.fourCC != nullptr;
        // An uncompressed 4 x 4 level is four rows, each a quarter of its size; a compressed one
        // is a single block row holding all of it.
        const std::size_t rowBytes = compressed ? c.level.size() : c.level.size() / 4;
        EXPECT_EQ(rawLevel(texture.p, 0, rowBytes, compressed ? 1 : 4), c.level);
    }
}

TEST_F(DX8TextureLoaderWin32Test, DdsConvertsToTheRequestedFormat) {
    LoadOptions asArgb;
    asArgb.format = D3DFMT_A8R8G8B8;
    // There is no support check here: the requested texture is A8R8G8B8, so the loader decodes
    // each DDS format whatever the device accepts.
    for (const DdsCase& c : ddsCases()) {
        SCOPED_TRACE(c.name);
        TexturePtr texture;
        ASSERT_EQ(load(testsupport::ddsFile(c.ddsFormat, 4, 4, 0, c.level), texture, asArgb),
                  D3D_OK);
        ASSERT_EQ(levelDesc(texture.p, 0).Format, D3DFMT_A8R8G8B8);
        const std::vector<std::uint32_t> pixels = argbPixels(texture.p, 0);
        ASSERT_EQ(pixels.size(), 16u);
        for (std::size_t i = 0; i < 16; ++i) {
            // Every row holds the same four pixels, so pixel i is checked against entry i % 4.
            EXPECT_EQ(hex(pixels[i]), hex(c.rowArgb[i % 4])) << "pixel " << i;
        }
    }
}

TEST_F(DX8TextureLoaderWin32Test, ConvertsDecodedImagesToTheRequestedFormat) {
    // Opaque red, transparent blue.
    const std::string file = testsupport::pngFile(2, 1, 4, {255, 0, 0, 255, 0, 0, 255, 0});
    struct Case {
        D3DFORMAT format;
        std::string bytes;
    };
    // Transparent blue keeps its colour. Formats without alpha show how unused bits are filled:
    // X8R8G8B8 gets 0xFF in the top byte, X1R5G5B5 gets its top bit set (0x801F), and R5G6B5
    // simply drops alpha.
    const Case cases[] = {
        {D3DFMT_A8R8G8B8, le32(0xFFFF0000) + le32(0x000000FF)},
        {D3DFMT_X8R8G8B8, le32(0xFFFF0000) + le32(0xFF0000FF)},
        {D3DFMT_R5G6B5, le16(0xF800) + le16(0x001F)},
        {D3DFMT_A1R5G5B5, le16(0xFC00) + le16(0x001F)},
        {D3DFMT_X1R5G5B5, le16(0xFC00) + le16(0x801F)},
        {D3DFMT_A4R4G4B4, le16(0xFF00) + le16(0x000F)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.format));
        if (!supports(c.format)) {
            continue;
        }
        LoadOptions options;
        options.format = c.format;
        TexturePtr texture;
        ASSERT_EQ(load(file, texture, options), D3D_OK);
        EXPECT_EQ(levelDesc(texture.p, 0).Format, c.format);
        // The single row of two pixels is compared as raw little-endian bytes.
        EXPECT_EQ(rawLevel(texture.p, 0, c.bytes.size(), 1), c.bytes);
    }
}

TEST_F(DX8TextureLoaderWin32Test, EncodesDecodedImagesIntoCompressedFormats) {
    // Left half red, right half blue, with alpha 0x88 / 0xff: both colours and
    // both alphas are exact end points, so a sound encoder loses nothing.
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < 16; ++i) {
        const bool left = i % 4 < 2;
        rgba.insert(rgba.end(), {std::uint8_t(left ? 255 : 0), 0, std::uint8_t(left ? 0 : 255),
                                 std::uint8_t(left ? 0x88 : 0xff)});
    }
    const std::string png = testsupport::pngFile(4, 4, 4, rgba);
    struct Case {
        const char* fourCC;
        D3DFORMAT format;
        std::uint32_t left, right;
    };
    // DXT1 has no partial alpha, so its left half is expected opaque; DXT3 and DXT5 keep alpha
    // 0x88.
    const Case cases[] = {
        {"DXT1", D3DFMT_DXT1, 0xFFFF0000, 0xFF0000FF},
        {"DXT3", D3DFMT_DXT3, 0x88FF0000, 0xFF0000FF},
        {"DXT5", D3DFMT_DXT5, 0x88FF0000, 0xFF0000FF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fourCC);
        if (!supports(c.format)) {
            continue;
        }
        LoadOptions options;
        options.format = c.format;
        TexturePtr texture;
        ASSERT_EQ(load(png, texture, options), D3D_OK);
        ASSERT_EQ(levelDesc(texture.p, 0).Format, c.format);
        // A 4 x 4 image is one block: 8 bytes in DXT1, and 16 in DXT3 and DXT5, which add alpha.
        const std::size_t blockBytes = c.format == D3DFMT_DXT1 ? 8 : 16;
        // Read the block back through a DDS file of that format.
        const std::string dds = testsupport::ddsFile({c.fourCC, 0, 0, 0, 0, 0}, 4, 4, 0,
                                                     rawLevel(texture.p, 0, blockBytes, 1));
        LoadOptions asArgb;
        asArgb.format = D3DFMT_A8R8G8B8;
        TexturePtr decoded;
        ASSERT_EQ(load(dds, decoded, asArgb), D3D_OK);
        const std::vector<std::uint32_t> pixels = argbPixels(decoded.p, 0);
        ASSERT_EQ(pixels.size(), 16u);
        for (std::size_t i = 0; i < 16; ++i) {
            EXPECT_EQ(hex(pixels[i]), hex(i % 4 < 2 ? c.left : c.right)) << "pixel " << i;
        }
    }
}

// 4 x 4 grey levels whose 2 x 2 quads have distinct means, alpha = 255 - grey.
std::string mipSourcePng() {
    const std::uint8_t grey[16] = {0, 4, 100, 200, 8, 12, 50, 50, 255, 255, 1, 2, 255, 251, 3, 5};
    std::vector<std::uint8_t> rgba;
    for (std::uint8_t g : grey) {
        rgba.insert(rgba.end(), {g, g, g, std::uint8_t(255 - g)});
    }
    return testsupport::pngFile(4, 4, 4, rgba);
}

// Builds 0xAARRGGBB with the same value in red, green and blue.
std::uint32_t greyArgb(unsigned grey, unsigned alpha) {
    return (alpha << 24) | (grey << 16) | (grey << 8) | grey;
}

TEST_F(DX8TextureLoaderWin32Test, FullChainIsBoxFilteredLevelByLevel) {
    // 0 and D3DX_DEFAULT must both give the full chain of 4 x 4, 2 x 2 and 1 x 1.
    for (UINT asked : {0u, D3DX_DEFAULT}) {
        LoadOptions options;
        options.mipLevels = asked;
        TexturePtr texture;
        ASSERT_EQ(load(mipSourcePng(), texture, options), D3D_OK);
        ASSERT_EQ(texture.p->GetLevelCount(), 3u);
        // Rounded means: (0+4+8+12)/4 = 6, (100+200+50+50)/4 = 100,
        // (255+255+255+251)/4 = 254, (1+2+3+5)/4 = 2.75 -> 3; alpha likewise.
        const std::vector<std::uint32_t> level1 = {greyArgb(6, 249), greyArgb(100, 155),
                                                   greyArgb(254, 1), greyArgb(3, 252)};
        EXPECT_EQ(argbPixels(texture.p, 1), level1);
        // (6+100+254+3)/4 = 90.75 -> 91; (249+155+1+252)/4 = 164.25 -> 164.
        EXPECT_EQ(argbPixels(texture.p, 2), std::vector<std::uint32_t>{greyArgb(91, 164)});
    }
}

TEST_F(DX8TextureLoaderWin32Test, MipLevelsAskedForAreHonouredUpToTheFullChain) {
    struct Case {
        UINT asked;
        int width, height;
        UINT levels;
    };
    // Asking for 9 levels of a 4 x 4 image is capped at its 3. An 8 x 2 image halves to 4 x 1, 2 x
    // 1 and 1 x 1, a chain of four with the height held at 1. A 1 x 1 image has a single level.
    const Case cases[] = {
        {1, 4, 4, 1}, {2, 4, 4, 2}, {9, 4, 4, 3}, {D3DX_DEFAULT, 8, 2, 4}, {D3DX_DEFAULT, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.asked << " levels of " << c.width << "x" << c.height);
        LoadOptions options;
        options.mipLevels = c.asked;
        TexturePtr texture;
        const std::vector<std::uint8_t> rgba(std::size_t(c.width * c.height * 4), 0x80);
        ASSERT_EQ(load(testsupport::pngFile(c.width, c.height, 4, rgba), texture, options), D3D_OK);
        EXPECT_EQ(texture.p->GetLevelCount(), c.levels);
        const D3DSURFACE_DESC last = levelDesc(texture.p, c.levels - 1);
        // Level n is the size shifted right n times, never below 1.
        EXPECT_EQ(last.Width, std::max(1u, UINT(c.width) >> (c.levels - 1)));
        EXPECT_EQ(last.Height, std::max(1u, UINT(c.height) >> (c.levels - 1)));
    }
}

TEST_F(DX8TextureLoaderWin32Test, DdsOwnMipLevelsAreTakenAsTheyAre) {
    // 4 x 4: level 1 deliberately differs from the mean of level 0, and the
    // file claims three levels but holds two, so level 2 is filtered from level 1.
    std::string levels;
    for (int i = 0; i < 16; ++i) {
        levels += le32(0xFF102030);
    }
    for (int i = 0; i < 4; ++i) {
        levels += le32(0xFFABCDEF);
    }
    // Level 0 is 16 pixels of 0xFF102030 and level 1 is four pixels of 0xFFABCDEF: 64 + 16 bytes,
    // one level short of the three the header announces.
    const std::string file =
        testsupport::ddsFile({nullptr, 32, 0xff0000, 0xff00, 0xff, 0xff000000}, 4, 4, 3, levels);
    // Both keeping the format and converting to X8R8G8B8 must use the file's levels; with X8R8G8B8
    // the alpha byte reads 0xFF in any case.
    for (D3DFORMAT format : {D3DFMT_UNKNOWN, D3DFMT_X8R8G8B8}) {
        SCOPED_TRACE(int(format));
        LoadOptions options;
        options.mipLevels = D3DX_DEFAULT;
        options.format = format;
        TexturePtr texture;
        D3DXIMAGE_INFO info = {};
        ASSERT_EQ(load(file, texture, options, &info), D3D_OK);
        // info reports the two levels found in the file, while the texture still gets the full
        // chain; the 1 x 1 level averages four equal pixels, so it is 0xFFABCDEF again.
        EXPECT_EQ(info.MipLevels, 2u);
        ASSERT_EQ(texture.p->GetLevelCount(), 3u);
        EXPECT_EQ(argbPixels(texture.p, 1), std::vector<std::uint32_t>(4, 0xFFABCDEF));
        EXPECT_EQ(argbPixels(texture.p, 2), std::vector<std::uint32_t>{0xFFABCDEF});
    }
}

TEST_F(DX8TextureLoaderWin32Test, CompressedFileWithoutMipsGetsAChainInItsOwnFormat) {
    if (!supports(D3DFMT_DXT1)) {
        GTEST_SKIP() << "no DXT1 textures on this device";
    }
    // 8 x 8 solid red: four blocks with both end points red.
    std::string block = le16(0xF800) + le16(0xF800) + le32(0);
    // Each block has both end points 0xF800 and every index 0, so every pixel is red.
    const std::string file =
        testsupport::ddsFile({"DXT1", 0, 0, 0, 0, 0}, 8, 8, 0, block + block + block + block);
    LoadOptions options;
    options.mipLevels = D3DX_DEFAULT;
    TexturePtr texture;
    ASSERT_EQ(load(file, texture, options), D3D_OK);
    // An 8 x 8 image gives levels 8, 4, 2 and 1 wide, all kept in DXT1 rather than decoded.
    ASSERT_EQ(texture.p->GetLevelCount(), 4u);
    for (UINT level = 0; level < 4; ++level) {
        EXPECT_EQ(levelDesc(texture.p, level).Format, D3DFMT_DXT1) << level;
    }
    // A second load asks for A8R8G8B8, so the 1 x 1 level, smaller than one block, can be read as
    // ARGB.
    options.format = D3DFMT_A8R8G8B8;
    TexturePtr decoded;
    ASSERT_EQ(load(file, decoded, options), D3D_OK);
    EXPECT_EQ(argbPixels(decoded.p, 3), std::vector<std::uint32_t>{0xFFFF0000});
}

TEST_F(DX8TextureLoaderWin32Test, LargerTextureGetsTheImageTopLeftOrScaledByTheFilter) {
    // 2 x 2: red, green / blue, white.
    const std::string file = testsupport::pngFile(
        2, 2, 4, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255});
    const std::uint32_t r = 0xFFFF0000, g = 0xFF00FF00, b = 0xFF0000FF, w = 0xFFFFFFFF;
    struct Case {
        const char* name;
        DWORD filter;
        std::vector<std::uint32_t> pixels;
    };
    // info keeps the file's 2 x 2 size while the texture is 4 x 4. Without a filter the image
    // lands top-left and the rest stays zero; the point filter repeats each source pixel over a 2
    // x 2 square.
    const Case cases[] = {
        {"no filter", D3DX_FILTER_NONE, {r, g, 0, 0, b, w, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"point filter", D3DX_FILTER_POINT, {r, r, g, g, r, r, g, g, b, b, w, w, b, b, w, w}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadOptions options;
        options.width = 4;
        options.height = 4;
        options.filter = c.filter;
        TexturePtr texture;
        D3DXIMAGE_INFO info = {};
        ASSERT_EQ(load(file, texture, options, &info), D3D_OK);
        EXPECT_EQ(info.Width, 2u);
        EXPECT_EQ(info.Height, 2u);
        EXPECT_EQ(argbPixels(texture.p, 0), c.pixels);
    }
}

TEST_F(DX8TextureLoaderWin32Test, ColourKeyedPixelsBecomeTransparentBlack) {
    const std::string file =
        testsupport::pngFile(2, 1, 4, {255, 0, 255, 255, 255, 0, 254, 255}); // magenta, nearly
    LoadOptions options;
    options.colorKey = 0xFFFF00FF;
    TexturePtr texture;
    ASSERT_EQ(load(file, texture, options), D3D_OK);
    // Only the exact key colour becomes 0x00000000; the pixel whose blue is 254 misses by one and
    // keeps its colour and full alpha.
    EXPECT_EQ(argbPixels(texture.p, 0), (std::vector<std::uint32_t>{0x00000000, 0xFFFF00FE}));
}

TEST_F(DX8TextureLoaderWin32Test, DefaultPoolTextureReceivesThePixels) {
    // A default-pool texture cannot be locked: copy its level to a lockable one.
    const std::string file = testsupport::bmpFile(2, 1, 3, {255, 0, 0, 0, 0, 255});
    LoadOptions options;
    options.pool = D3DPOOL_DEFAULT;
    options.format = D3DFMT_X8R8G8B8;
    TexturePtr texture;
    ASSERT_EQ(load(file, texture, options), D3D_OK);
    EXPECT_EQ(levelDesc(texture.p, 0).Pool, D3DPOOL_DEFAULT);

    // CopyRects with no rectangle lists copies the whole level into the system-memory texture,
    // which can be locked.
    TexturePtr copy;
    ASSERT_EQ(device->CreateTexture(2, 1, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, &copy.p),
              D3D_OK);
    IDirect3DSurface8* from = nullptr;
    IDirect3DSurface8* to = nullptr;
    texture.p->GetSurfaceLevel(0, &from);
    copy.p->GetSurfaceLevel(0, &to);
    const HRESULT copied = device->CopyRects(from, nullptr, 0, to, nullptr);
    from->Release();
    to->Release();
    ASSERT_EQ(copied, D3D_OK);
    EXPECT_EQ(argbPixels(copy.p, 0), (std::vector<std::uint32_t>{0xFFFF0000, 0xFF0000FF}));
}

TEST_F(DX8TextureLoaderWin32Test, RefusesDataThatIsNoCompleteImage) {
    const DdsFormat argb = {nullptr, 32, 0xff0000, 0xff00, 0xff, 0xff000000};
    const std::string png = mipSourcePng();
    std::string wrongHeaderSize = testsupport::ddsFile(argb, 1, 1, 0, le32(0));
    // Byte 4, just after the four-byte magic, is the header size field, and 100 is not the 124 the
    // DDS format requires.
    wrongHeaderSize[4] = 100;
    std::string cubeMap = testsupport::ddsFile(argb, 1, 1, 0, std::string(6 * 4, '\0'));
    // caps2 lies at file offset 112, that is, 108 bytes into the header after the magic; the two
    // bytes form 0xFE00.
    cubeMap[112] = char(0x00);
    cubeMap[113] = char(0xFE); // caps2: cube map with all faces
    struct Case {
        const char* name;
        std::string file;
    };
    // A cut-short PNG, DDS header or first level (63 of the 64 bytes a 4 x 4 32-bit level needs),
    // a zero width, 100000 x 100000, an unknown code or an unknown mask set must each be reported
    // as invalid data.
    const Case cases[] = {
        {"text", "hello, world"},
        {"png cut short", png.substr(0, png.size() / 2)},
        {"dds magic only", "DDS "},
        {"dds header cut short", testsupport::ddsFile(argb, 1, 1, 0, "").substr(0, 100)},
        {"dds header of the wrong size", wrongHeaderSize},
        {"dds unknown four-character code",
         testsupport::ddsFile({"ATI2", 0, 0, 0, 0, 0}, 4, 4, 0, std::string(16, '\0'))},
        {"dds unknown masks",
         testsupport::ddsFile({nullptr, 16, 0xf, 0xf0, 0xf00, 0xf000}, 1, 1, 0, le16(0))},
        {"dds first level cut short", testsupport::ddsFile(argb, 4, 4, 0, std::string(63, 'x'))},
        {"dds of zero width", testsupport::ddsFile(argb, 0, 4, 0, std::string(64, 'x'))},
        {"dds far too large", testsupport::ddsFile(argb, 100000, 100000, 0, le32(0))},
        {"dds cube map", cubeMap},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TexturePtr texture;
        // Setting p to a non-null address first shows that the loader writes null on failure
        // rather than leaving the output alone.
        texture.p = reinterpret_cast<IDirect3DTexture8*>(&texture); // must be cleared
        const HRESULT hr = load(c.file, texture);
        EXPECT_EQ(hr, D3DXERR_INVALIDDATA);
        EXPECT_EQ(texture.p, nullptr);
    }
}

TEST_F(DX8TextureLoaderWin32Test, RefusesMissingArgumentsAndFormatsItCannotWrite) {
    const std::string file = testsupport::bmpFile(1, 1, 3, {1, 2, 3});
    IDirect3DTexture8* texture = nullptr;
    auto create = [&](IDirect3DDevice8* dev, const void* data, UINT size, D3DFORMAT format,
                      IDirect3DTexture8** out) {
        return D3DXCreateTextureFromFileInMemoryEx(dev, data, size, D3DX_DEFAULT, D3DX_DEFAULT, 1,
                                                   0, format, D3DPOOL_MANAGED, D3DX_FILTER_NONE,
                                                   D3DX_DEFAULT, 0, nullptr, nullptr, out);
    };
    // A null device, null data, zero size, a null output, and D3DFMT_P8, which the loader does not
    // write, must each fail as an invalid call, and the output must still be null afterwards.
    const UINT size = UINT(file.size());
    EXPECT_EQ(create(nullptr, file.data(), size, D3DFMT_UNKNOWN, &texture), D3DERR_INVALIDCALL);
    EXPECT_EQ(create(device, nullptr, size, D3DFMT_UNKNOWN, &texture), D3DERR_INVALIDCALL);
    EXPECT_EQ(create(device, file.data(), 0, D3DFMT_UNKNOWN, &texture), D3DERR_INVALIDCALL);
    EXPECT_EQ(create(device, file.data(), size, D3DFMT_UNKNOWN, nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(create(device, file.data(), size, D3DFMT_P8, &texture), D3DERR_INVALIDCALL);
    EXPECT_EQ(texture, nullptr);
}

} // namespace
