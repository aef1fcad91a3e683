// Saving a Direct3D 8 surface as a 24-bit BMP file (screenshots).
#include "engine/d3dx/D3dxDX8.h"
#include "engine/d3dx/Pixels.h"

#include <cstdio>
#include <vector>

namespace {

using d3dx::PixelFormat;

// Only these uncompressed formats are understood by the pixel decoder; any other surface format
// gives Unknown, which saveSurface refuses.
PixelFormat surfacePixelFormat(D3DFORMAT format) {
    switch (format) {
    case D3DFMT_A8R8G8B8:
        return PixelFormat::A8R8G8B8;
    case D3DFMT_X8R8G8B8:
        return PixelFormat::X8R8G8B8;
    case D3DFMT_R8G8B8:
        return PixelFormat::R8G8B8;
    case D3DFMT_R5G6B5:
        return PixelFormat::R5G6B5;
    case D3DFMT_X1R5G5B5:
        return PixelFormat::X1R5G5B5;
    case D3DFMT_A1R5G5B5:
        return PixelFormat::A1R5G5B5;
    case D3DFMT_A4R4G4B4:
        return PixelFormat::A4R4G4B4;
    default:
        return PixelFormat::Unknown;
    }
}

// Little-endian, as BMP header fields are stored; bits above the low 16 are dropped.
void put16(std::vector<unsigned char>& out, std::size_t at, unsigned v) {
    out[at] = static_cast<unsigned char>(v);
    out[at + 1] = static_cast<unsigned char>(v >> 8);
}

void put32(std::vector<unsigned char>& out, std::size_t at, std::uint32_t v) {
    put16(out, at, v & 0xffff);
    put16(out, at + 2, v >> 16);
}

// File header, info header and bottom-up rows padded to four bytes.
std::vector<unsigned char> bmpFile(const d3dx::RgbaImage& image) {
    // Each row of 3-byte pixels is rounded up to a multiple of four bytes: a width of 5 gives 15,
    // padded to 16.
    const std::size_t rowSize = (std::size_t(image.width) * 3 + 3) & ~std::size_t(3);
    const std::size_t headers = 14 + 40;
    // Zero-filled, so row padding and the header fields not set below (compression 0, the colour
    // counts) stay zero.
    std::vector<unsigned char> out(headers + rowSize * std::size_t(image.height), 0);
    out[0] = 'B';
    out[1] = 'M';
    put32(out, 2, std::uint32_t(out.size()));
    put32(out, 10, std::uint32_t(headers));
    put32(out, 14, 40);
    put32(out, 18, std::uint32_t(image.width));
    // A positive height declares bottom-up rows, which is why the row index is flipped below.
    put32(out, 22, std::uint32_t(image.height));
    put16(out, 26, 1);  // planes
    put16(out, 28, 24); // bits per pixel
    put32(out, 34, std::uint32_t(rowSize * std::size_t(image.height)));
    // The resolution fields are in pixels per metre; 2835 is the value for 72 dpi.
    put32(out, 38, 2835); // 72 dpi
    put32(out, 42, 2835);
    for (int y = 0; y < image.height; ++y) {
        // Image row y lands in file row height-1-y, so the image's top row is stored last.
        unsigned char* row = &out[headers + rowSize * std::size_t(image.height - 1 - y)];
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t* p = image.at(x, y);
            // The pixel's first three bytes are written reversed, since a 24-bit BMP pixel stores
            // blue, then green, then red.
            row[3 * x] = p[2];
            row[3 * x + 1] = p[1];
            row[3 * x + 2] = p[0];
        }
    }
    return out;
}

HRESULT saveSurface(const char* pDestFile, D3DXIMAGE_FILEFORMAT DestFormat,
                    IDirect3DSurface8* pSrcSurface, const PALETTEENTRY* pSrcPalette,
                    const RECT* pSrcRect) {
    (void)pSrcPalette; // palette formats are not saved
    if (!pDestFile || !pSrcSurface || DestFormat != D3DXIFF_BMP) {
        return D3DERR_INVALIDCALL;
    }
    D3DSURFACE_DESC desc;
    HRESULT hr = pSrcSurface->GetDesc(&desc);
    if (FAILED(hr)) {
        return hr;
    }
    const PixelFormat format = surfacePixelFormat(desc.Format);
    // With no pSrcRect the whole surface is saved.
    RECT area = {0, 0, LONG(desc.Width), LONG(desc.Height)};
    if (pSrcRect) {
        area = *pSrcRect;
    }
    // Rejects an empty rectangle or one reaching outside the surface, so the width and height
    // handed to decodeLevel are always positive and within the locked area.
    if (format == PixelFormat::Unknown || area.left < 0 || area.top < 0 ||
        area.right <= area.left || area.bottom <= area.top || UINT(area.right) > desc.Width ||
        UINT(area.bottom) > desc.Height) {
        return D3DERR_INVALIDCALL;
    }
    D3DLOCKED_RECT locked;
    // When a rectangle is given, only that area is locked and pBits points at its top-left pixel;
    // otherwise the whole surface.
    hr = pSrcSurface->LockRect(&locked, pSrcRect ? &area : nullptr, D3DLOCK_READONLY);
    if (FAILED(hr)) {
        return hr;
    }
    d3dx::RgbaImage image;
    d3dx::decodeLevel(format, static_cast<const std::uint8_t*>(locked.pBits),
                      std::size_t(locked.Pitch), int(area.right - area.left),
                      int(area.bottom - area.top), image);
    // The surface is unlocked as soon as its pixels are decoded, before any file work, so a failed
    // open or write never leaves it locked.
    pSrcSurface->UnlockRect();

    const std::vector<unsigned char> bytes = bmpFile(image);
    std::FILE* file = std::fopen(pDestFile, "wb");
    if (!file) {
        return D3DERR_INVALIDCALL;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        std::remove(pDestFile); // a cut-off file would pass for a screenshot
        return E_FAIL;
    }
    return D3D_OK;
}

} // namespace

HRESULT WINAPI D3DXSaveSurfaceToFileA(const char* pDestFile, D3DXIMAGE_FILEFORMAT DestFormat,
                                      IDirect3DSurface8* pSrcSurface,
                                      const PALETTEENTRY* pSrcPalette, const RECT* pSrcRect) {
    // The picture is built in memory first; running out of it is a result.
    try {
        // Every exception, including a failed allocation of the image or the file bytes, is turned
        // into E_OUTOFMEMORY.
        return saveSurface(pDestFile, DestFormat, pSrcSurface, pSrcPalette, pSrcRect);
    } catch (...) {
        return E_OUTOFMEMORY;
    }
}
