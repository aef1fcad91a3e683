/*
 * Wraps one Direct3D 8 texture for the rendering layer. The static creators allocate a DX8Texture
 * and fill it in one of two ways: blank, sized by the device's caps and an optional limit, or from
 * an encoded image held in memory or read from a file. The surface size comes from level 0, and
 * the image and picture sizes come from the source, all of them kept in the Texture base. Lock and
 * Unlock bracket access to level 0 and keep the base's locked flag and pitch in step; IsOpaqueAt
 * and frame uploads both go through them.
 */
#include "pr/DX8Texture.h"

#include "engine/ImageTextureDX8.h"
#include "engine/d3dx/D3dxDX8.h"
#include "engine/d3dx/TextureSize.h"
#include "ph/FileSystem.h"
#include "ph/IInputStream.h"
#include "ph/Log.h"
#include "ph/Pointer.h"
#include "pr/PictureUpload.h"

#include <algorithm>
#include <cstring>

namespace pr {

namespace {

const char* const CreationFailed = "Can't create texture.";
enum : int { AlphaByte = 3 };

// Only these two 32-bit formats match the B G R A pixel layout that Lock hands out; for any other
// level format Lock returns null.
bool lockableFormat(D3DFORMAT format) {
    return format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8;
}

// Combines two maximum sizes, where 0 means no limit: 2048 and 1024 give 1024, 2048 and 0 give
// 2048, and 0 and 512 give 512.
unsigned tighter(unsigned deviceLimit, unsigned ownLimit) {
    if (ownLimit == 0) {
        return deviceLimit;
    }
    return deviceLimit == 0 ? ownLimit : std::min(deviceLimit, ownLimit);
}

} // namespace

// Each creator returns a new texture even when filling it failed; such a texture has a null native
// handle and its sizes stay at zero.
DX8Texture* DX8Texture::CreateBlank(IDirect3DDevice8* device, int width, int height,
                                    TextureSizeLimit limit) {
    DX8Texture* texture = new DX8Texture(device);
    texture->createBlank(width, height, limit);
    return texture;
}

DX8Texture* DX8Texture::CreateFromMemory(IDirect3DDevice8* device, const void* data, uint32_t size,
                                         bool mipmaps) {
    DX8Texture* texture = new DX8Texture(device);
    texture->createFromMemory(data, size, mipmaps);
    return texture;
}

DX8Texture* DX8Texture::CreateFromFile(IDirect3DDevice8* device, const std::string& path,
                                       bool mipmaps) {
    DX8Texture* texture = new DX8Texture(device);
    ph::Pointer<ph::IInputStream> stream;
    // A file that cannot be opened, missing contents or a size of zero leave the texture empty,
    // with no image loaded.
    stream.adopt(ph::FileSystem::instance().openForReading(path, false));
    if (stream && stream->contents() != nullptr && stream->size() != 0) {
        texture->createFromMemory(stream->contents(), stream->size(), mipmaps);
    }
    return texture;
}

// A texture that is still locked is unlocked before its release, so level 0 is never released
// while locked.
DX8Texture::~DX8Texture() {
    if (texture != nullptr) {
        if (IsLocked()) {
            texture->UnlockRect(0);
        }
        texture->Release();
    }
}

bool DX8Texture::createBlank(int width, int height, TextureSizeLimit limit) {
    if (device == nullptr || width <= 0 || height <= 0) {
        PH_LOG(2) << CreationFailed;
        return false;
    }
    D3DCAPS8 caps;
    std::memset(&caps, 0, sizeof caps);
    device->GetDeviceCaps(&caps);
    d3dx::TextureSizeRules rules;
    // The caller's limit can force power-of-two sizes even on a device without that rule, and it
    // then also turns off the conditional non-power-of-two allowance.
    rules.powerOfTwo = limit.powerOfTwo || (caps.TextureCaps & D3DPTEXTURECAPS_POW2) != 0;
    rules.nonPowerOfTwoConditional =
        !limit.powerOfTwo && (caps.TextureCaps & D3DPTEXTURECAPS_NONPOW2CONDITIONAL) != 0;
    rules.squareOnly = (caps.TextureCaps & D3DPTEXTURECAPS_SQUAREONLY) != 0;
    rules.maxWidth = tighter(caps.MaxTextureWidth, limit.width);
    rules.maxHeight = tighter(caps.MaxTextureHeight, limit.height);
    unsigned surfaceWidth = unsigned(width), surfaceHeight = unsigned(height);
    d3dx::fitTextureSize(rules, surfaceWidth, surfaceHeight, 1);
    // One level in the managed pool, as A8R8G8B8: lockableFormat accepts this format, so blank
    // textures can be filled and uploaded through Lock.
    if (FAILED(device->CreateTexture(surfaceWidth, surfaceHeight, 1, 0, D3DFMT_A8R8G8B8,
                                     D3DPOOL_MANAGED, &texture))) {
        texture = nullptr;
        PH_LOG(2) << CreationFailed;
        return false;
    }
    takeSurfaceSize();
    // A picture larger than the device allows keeps its size for the upload,
    // which scales it down into the whole texture.
    SetPictureSize(width, height);
    SetImageSize(std::min(width, SurfaceWidth()), std::min(height, SurfaceHeight()));
    return true;
}

bool DX8Texture::createFromMemory(const void* data, uint32_t size, bool mipmaps) {
    if (device == nullptr || data == nullptr || size == 0) {
        PH_LOG(2) << CreationFailed;
        return false;
    }
    D3DXIMAGE_INFO info;
    texture = createTextureFromImage(device, data, size, mipmaps, &info);
    if (texture == nullptr) {
        PH_LOG(2) << CreationFailed;
        return false;
    }
    takeSurfaceSize();
    SetImageSize(int(info.Width), int(info.Height));
    SetPictureSize(int(info.Width), int(info.Height));
    return true;
}

void DX8Texture::takeSurfaceSize() {
    D3DSURFACE_DESC description;
    if (SUCCEEDED(texture->GetLevelDesc(0, &description))) {
        SetSurfaceSize(int(description.Width), int(description.Height));
    }
}

EngineTexture DX8Texture::NativeHandle() {
    return reinterpret_cast<EngineTexture>(texture);
}

EngineTexture DX8Texture::NativeHandle2() {
    return NativeHandle();
}

uint32_t* DX8Texture::Lock(const Rect& rect, int mode) {
    D3DSURFACE_DESC description;
    if (texture == nullptr || IsLocked() || FAILED(texture->GetLevelDesc(0, &description)) ||
        !lockableFormat(description.Format)) {
        return nullptr;
    }
    const bool whole = rect.w == 0 || rect.h == 0;
    // Areas must lie inside the level: the device does not check.
    if (!whole && (rect.x < 0 || rect.y < 0 || rect.w < 0 || rect.h < 0 ||
                   int64_t(rect.x) + rect.w > int64_t(description.Width) ||
                   int64_t(rect.y) + rect.h > int64_t(description.Height))) {
        return nullptr;
    }
    // Right and bottom are exclusive: {10, 5, 4, 2} on a 16 x 8 level passes the checks above and
    // becomes the RECT {10, 5, 14, 7}.
    RECT area = {rect.x, rect.y, rect.x + rect.w, rect.y + rect.h};
    D3DLOCKED_RECT locked;
    if (FAILED(texture->LockRect(0, &locked, whole ? nullptr : &area,
                                 mode == LockReadOnly ? D3DLOCK_READONLY : 0))) {
        return nullptr;
    }
    // Records the row pitch for Pitch(); a read-write lock also clears the opaque-alpha flag in
    // the base.
    SetLocked(true, locked.Pitch, mode);
    return static_cast<uint32_t*>(locked.pBits);
}

void DX8Texture::Unlock() {
    if (texture != nullptr && IsLocked()) {
        texture->UnlockRect(0);
    }
    // The base is marked unlocked and its pitch reset even when nothing was locked.
    SetLocked(false, 0);
}

bool DX8Texture::IsOpaqueAt(int x, int y, int threshold) {
    uint32_t* pixel = Lock(Rect{x, y, 1, 1}, LockReadOnly);
    if (pixel == nullptr) {
        return false;
    }
    // Byte 3 of the B G R A pixel is alpha, and it is read before Unlock, after which the pointer
    // is no longer valid. Coordinates outside level 0 make Lock refuse, which gives false.
    const int alpha = reinterpret_cast<const uint8_t*>(pixel)[AlphaByte];
    Unlock();
    return alpha >= threshold;
}

void DX8Texture::Bind() {
    if (texture != nullptr && device != nullptr) {
        device->SetTexture(0, texture);
    }
}

void DX8Texture::UploadFrame(const uint32_t* words) {
    // The lock, the conversion and the unlock all happen in uploadPicture, through this texture's
    // own Lock and Unlock.
    uploadPicture(*this, words);
}

} // namespace pr
