// Texture creation from an image file in memory on a Direct3D 8 device.
#include "engine/d3dx/D3dxDX8.h"
#include "engine/d3dx/ImageFile.h"
#include "engine/d3dx/TextureSize.h"

#include <algorithm>
#include <cstring>

namespace {

using d3dx::ImageFile;
using d3dx::ImageFileType;
using d3dx::PixelFormat;
using d3dx::RgbaImage;

struct FormatPair {
    D3DFORMAT d3d;
    PixelFormat pixel;
};

// One table serves both directions of lookup; each D3D format and each pixel format appears once,
// so the two lookups invert each other.
const FormatPair kFormats[] = {
    {D3DFMT_A8R8G8B8, PixelFormat::A8R8G8B8}, {D3DFMT_X8R8G8B8, PixelFormat::X8R8G8B8},
    {D3DFMT_R8G8B8, PixelFormat::R8G8B8},     {D3DFMT_R5G6B5, PixelFormat::R5G6B5},
    {D3DFMT_X1R5G5B5, PixelFormat::X1R5G5B5}, {D3DFMT_A1R5G5B5, PixelFormat::A1R5G5B5},
    {D3DFMT_A4R4G4B4, PixelFormat::A4R4G4B4}, {D3DFMT_DXT1, PixelFormat::DXT1},
    {D3DFMT_DXT2, PixelFormat::DXT2},         {D3DFMT_DXT3, PixelFormat::DXT3},
    {D3DFMT_DXT4, PixelFormat::DXT4},         {D3DFMT_DXT5, PixelFormat::DXT5},
};

// A format not in the table gives Unknown, which createTexture rejects as a texture format.
PixelFormat pixelFormatOf(D3DFORMAT format) {
    for (const FormatPair& pair : kFormats) {
        if (pair.d3d == format) {
            return pair.pixel;
        }
    }
    return PixelFormat::Unknown;
}

D3DFORMAT d3dFormatOf(PixelFormat format) {
    for (const FormatPair& pair : kFormats) {
        if (pair.pixel == format) {
            return pair.d3d;
        }
    }
    return D3DFMT_UNKNOWN;
}

// DDS is also the result for any value the switch does not name.
D3DXIMAGE_FILEFORMAT fileFormatOf(ImageFileType type) {
    switch (type) {
    case ImageFileType::Bmp:
        return D3DXIFF_BMP;
    case ImageFileType::Jpg:
        return D3DXIFF_JPG;
    case ImageFileType::Tga:
        return D3DXIFF_TGA;
    case ImageFileType::Png:
        return D3DXIFF_PNG;
    case ImageFileType::Dds:
        break;
    }
    return D3DXIFF_DDS;
}

// The size the device can take: its texture caps in the portable rules.
void fitToCaps(IDirect3DDevice8* device, UINT& width, UINT& height, UINT levels) {
    // If the caps cannot be read, the requested size is left unchanged.
    D3DCAPS8 caps;
    if (FAILED(device->GetDeviceCaps(&caps))) {
        return;
    }
    d3dx::TextureSizeRules rules;
    rules.powerOfTwo = (caps.TextureCaps & D3DPTEXTURECAPS_POW2) != 0;
    rules.nonPowerOfTwoConditional = (caps.TextureCaps & D3DPTEXTURECAPS_NONPOW2CONDITIONAL) != 0;
    rules.squareOnly = (caps.TextureCaps & D3DPTEXTURECAPS_SQUAREONLY) != 0;
    rules.maxWidth = caps.MaxTextureWidth;
    rules.maxHeight = caps.MaxTextureHeight;
    // The levels argument is 0 when a full chain is wanted.
    d3dx::fitTextureSize(rules, width, height, levels);
}

struct FillRequest {
    const ImageFile* file;
    PixelFormat target;
    D3DCOLOR colorKey;
    bool scale; // false: top-left copy without scaling
};

// True only for a DDS file that holds this level at exactly the surface's size; level n of a 256 x
// 64 file is max(1, 256 >> n) x max(1, 64 >> n), so level 7 is 2 x 1.
bool fileLevelFits(const ImageFile& file, UINT level, UINT width, UINT height) {
    return file.type == ImageFileType::Dds && int(level) < file.levelCount() &&
           UINT(std::max(1, file.width >> level)) == width &&
           UINT(std::max(1, file.height >> level)) == height;
}

bool decodeFileLevel(const FillRequest& request, UINT level, RgbaImage& out) {
    if (!request.file->decode(int(level), out)) {
        return false;
    }
    // A zero ColorKey means no keying; otherwise every level decoded from the file is keyed before
    // encoding.
    if (request.colorKey != 0) {
        d3dx::applyColorKey(out, request.colorKey);
    }
    return true;
}

// Writes every level: a level the file holds in the very format and size is
// copied as it is; otherwise it is converted, and levels the file lacks are
// box-filtered from the level above.
HRESULT fillTexture(IDirect3DTexture8* texture, const FillRequest& request) {
    const ImageFile& file = *request.file;
    RgbaImage previous;
    bool havePrevious = false;
    const UINT levels = texture->GetLevelCount();
    for (UINT level = 0; level < levels; ++level) {
        D3DSURFACE_DESC desc;
        HRESULT hr = texture->GetLevelDesc(level, &desc);
        if (FAILED(hr)) {
            return hr;
        }
        const bool fromFile = fileLevelFits(file, level, desc.Width, desc.Height);
        // A raw copy needs no conversion, so it also requires that no colour key is to be applied.
        const bool copyAsIs = fromFile && request.target == file.format && request.colorKey == 0;
        RgbaImage image;
        if (!copyAsIs) {
            bool ok = true;
            if (fromFile) {
                ok = decodeFileLevel(request, level, image);
            } else if (level == 0) {
                ok = decodeFileLevel(request, 0, image);
                image = d3dx::fitImage(image, int(desc.Width), int(desc.Height), request.scale);
            } else {
                // previous is unset after a raw copy, which is not kept decoded; the file's level
                // above is decoded instead.
                if (!havePrevious) {
                    ok = decodeFileLevel(request, level - 1, previous);
                }
                if (ok) {
                    // The level above is box-halved, then scaled to this level's size so that the
                    // result always matches the surface.
                    image = d3dx::fitImage(d3dx::halveBox(previous), int(desc.Width),
                                           int(desc.Height), true);
                }
            }
            if (!ok) {
                return D3DXERR_INVALIDDATA;
            }
        }
        D3DLOCKED_RECT locked;
        hr = texture->LockRect(level, &locked, nullptr, 0);
        if (FAILED(hr)) {
            return hr;
        }
        auto* bits = static_cast<std::uint8_t*>(locked.pBits);
        if (copyAsIs) {
            // Copied row by row because the locked Pitch can be larger than the file's packed row
            // size; rowBytes and rowCount take the file's format into account.
            const std::size_t rowSize = d3dx::rowBytes(file.format, int(desc.Width));
            const std::uint8_t* src = file.levels[level];
            for (int row = 0; row < d3dx::rowCount(file.format, int(desc.Height)); ++row) {
                std::memcpy(bits + std::size_t(locked.Pitch) * std::size_t(row),
                            src + rowSize * std::size_t(row), rowSize);
            }
            // Marks previous as stale, so a following level the file lacks decodes its source from
            // the file.
            havePrevious = false;
        } else {
            // Converts to the texture's format, honouring Pitch; the image is then kept as the
            // source for the next level.
            d3dx::encodeLevel(request.target, image, bits, std::size_t(locked.Pitch));
            previous = std::move(image);
            havePrevious = true;
        }
        // Each level is unlocked before the next one is described and locked.
        texture->UnlockRect(level);
    }
    return D3D_OK;
}

// A texture already exists while its levels are filled: it must be released
// whatever happens, so allocation failures become a result here.
HRESULT fillTextureSafely(IDirect3DTexture8* texture, const FillRequest& request) {
    try {
        return fillTexture(texture, request);
    } catch (...) {
        return E_OUTOFMEMORY;
    }
}

HRESULT createTexture(IDirect3DDevice8* pDevice, const void* pSrcData, UINT SrcDataSize, UINT Width,
                      UINT Height, UINT MipLevels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                      DWORD Filter, DWORD MipFilter, D3DCOLOR ColorKey, D3DXIMAGE_INFO* pSrcInfo,
                      PALETTEENTRY* pPalette, IDirect3DTexture8** ppTexture) {
    (void)MipFilter; // mip levels are always box-filtered
    (void)pPalette;  // no palette formats are produced
    // Checked before *ppTexture is touched; after this point, every failure leaves *ppTexture
    // null.
    if (!pDevice || !pSrcData || SrcDataSize == 0 || !ppTexture) {
        return D3DERR_INVALIDCALL;
    }
    *ppTexture = nullptr;

    ImageFile file;
    if (!d3dx::readImageFile(pSrcData, SrcDataSize, file)) {
        return D3DXERR_INVALIDDATA;
    }
    if (pSrcInfo) {
        pSrcInfo->Width = UINT(file.width);
        pSrcInfo->Height = UINT(file.height);
        pSrcInfo->Depth = 1;
        pSrcInfo->MipLevels = UINT(file.levelCount());
        pSrcInfo->Format = d3dFormatOf(file.format);
        pSrcInfo->ResourceType = D3DRTYPE_TEXTURE;
        pSrcInfo->ImageFileFormat = fileFormatOf(file.type);
    }

    // D3DFMT_UNKNOWN keeps the file's format, which lets a DDS level be copied without conversion.
    const D3DFORMAT format = Format == D3DFMT_UNKNOWN ? d3dFormatOf(file.format) : Format;
    FillRequest request{&file, pixelFormatOf(format), ColorKey,
                        (Filter & 0xff) != D3DX_FILTER_NONE};
    if (request.target == PixelFormat::Unknown) {
        return D3DERR_INVALIDCALL;
    }
    // Both 0 and D3DX_DEFAULT take the image's own size.
    UINT width = (Width == 0 || Width == D3DX_DEFAULT) ? UINT(file.width) : Width;
    UINT height = (Height == 0 || Height == D3DX_DEFAULT) ? UINT(file.height) : Height;
    const bool fullChain = MipLevels == 0 || MipLevels == D3DX_DEFAULT;
    // The device's caps may change the size before the chain length is worked out; a full chain
    // passes 0 levels.
    fitToCaps(pDevice, width, height, fullChain ? 0 : MipLevels);
    const UINT chain = UINT(d3dx::fullChainLength(int(width), int(height)));
    // An explicit MipLevels is capped at the chain the fitted size allows: if that chain is 7
    // long, a request for 10 levels makes 7.
    const UINT levels = fullChain ? chain : std::min(MipLevels, chain);

    IDirect3DTexture8* texture = nullptr;
    HRESULT hr = pDevice->CreateTexture(width, height, levels, Usage, format, Pool, &texture);
    if (FAILED(hr)) {
        return hr;
    }
    // The staging texture has the same size, levels and format, so UpdateTexture can copy every
    // level across.
    if (Pool == D3DPOOL_DEFAULT) {
        // Default-pool textures cannot be locked: fill a system-memory copy and upload it.
        IDirect3DTexture8* staging = nullptr;
        hr = pDevice->CreateTexture(width, height, levels, 0, format, D3DPOOL_SYSTEMMEM, &staging);
        if (SUCCEEDED(hr)) {
            hr = fillTextureSafely(staging, request);
            if (SUCCEEDED(hr)) {
                hr = pDevice->UpdateTexture(staging, texture);
            }
            // The staging copy is released whether the fill or the upload succeeded or failed.
            staging->Release();
        }
    } else {
        hr = fillTextureSafely(texture, request);
    }
    if (FAILED(hr)) {
        // On any failure the created texture is released, so the caller never receives a partly
        // filled one.
        texture->Release();
        return hr;
    }
    *ppTexture = texture;
    return D3D_OK;
}

} // namespace

HRESULT WINAPI D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice8* pDevice, const void* pSrcData,
                                                   UINT SrcDataSize, UINT Width, UINT Height,
                                                   UINT MipLevels, DWORD Usage, D3DFORMAT Format,
                                                   D3DPOOL Pool, DWORD Filter, DWORD MipFilter,
                                                   D3DCOLOR ColorKey, D3DXIMAGE_INFO* pSrcInfo,
                                                   PALETTEENTRY* pPalette,
                                                   IDirect3DTexture8** ppTexture) {
    // Decoding allocates; running out of memory is a result, not an exception.
    try {
        // Any exception from decoding or filling comes back as E_OUTOFMEMORY.
        return createTexture(pDevice, pSrcData, SrcDataSize, Width, Height, MipLevels, Usage,
                             Format, Pool, Filter, MipFilter, ColorKey, pSrcInfo, pPalette,
                             ppTexture);
    } catch (...) {
        return E_OUTOFMEMORY;
    }
}
