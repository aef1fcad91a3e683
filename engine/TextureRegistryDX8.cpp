/*
 * Keeps two singly linked lists, each newest first. One holds render targets, which own a
 * default-pool texture and an optional 16-bit depth surface. The other holds loaded image textures
 * together with the image's own size. releaseTargetSurfaces drops the targets' surfaces while
 * keeping their records, createTargetSurfaces rebuilds them at the stored sizes, and deleteTargets
 * deletes the records. Handles given out are the Direct3D texture pointers cast to EngineTexture,
 * and every lookup compares those pointers.
 */
#include "engine/TextureRegistryDX8.h"

#include "engine/EngineLog.h"
#include "engine/ImageTextureDX8.h"

namespace {

IDirect3DTexture8* asTexture(EngineTexture texture) {
    return reinterpret_cast<IDirect3DTexture8*>(texture);
}

bool surfaceSize(IDirect3DTexture8* texture, D3DSURFACE_DESC& description) {
    // Reads level 0, the only level a target has. A null texture counts as failure, so
    // surfaceWidth and surfaceHeight report 0 for null.
    return texture != nullptr && SUCCEEDED(texture->GetLevelDesc(0, &description));
}

template <class T> void releaseAndClear(T*& object) {
    if (object != nullptr) {
        object->Release();
        object = nullptr;
    }
}

} // namespace

EngineTarget* TextureRegistryDX8::createTarget(IDirect3DDevice8* device, int width, int height,
                                               bool withDepth, D3DFORMAT format) {
    EngineTarget* target = new EngineTarget();
    // Creates one level with render-target usage. The size is then read back from level 0 rather
    // than taken from the arguments, and the depth surface uses that read-back size.
    if (FAILED(device->CreateTexture(width, height, 1, D3DUSAGE_RENDERTARGET, format,
                                     D3DPOOL_DEFAULT, &target->texture))) {
        // Nothing has been linked yet, so only the record is deleted.
        delete target;
        log.fail("Can't create render target texture");
        return nullptr;
    }
    D3DSURFACE_DESC description;
    target->texture->GetLevelDesc(0, &description);
    target->width = static_cast<int>(description.Width);
    target->height = static_cast<int>(description.Height);
    target->withDepth = withDepth;
    target->depth = nullptr;
    if (withDepth &&
        FAILED(device->CreateDepthStencilSurface(target->width, target->height, D3DFMT_D16,
                                                 D3DMULTISAMPLE_NONE, &target->depth))) {
        // The texture is released here directly because this record never reached the list.
        target->texture->Release();
        delete target;
        log.fail("Can't create render target depth buffer");
        return nullptr;
    }
    // Each target is pushed at the head, so the list runs newest first.
    target->next = targets;
    targets = target;
    return target;
}

bool TextureRegistryDX8::ownsTarget(const EngineTarget* target) const {
    // A linear walk, which lets callers reject a pointer this registry never handed out.
    for (const EngineTarget* known = targets; known != nullptr; known = known->next) {
        if (known == target) {
            return true;
        }
    }
    return false;
}

void TextureRegistryDX8::freeTarget(EngineTarget* target) {
    // Walks the links themselves, so unlinking the head needs no special case. A pointer not in
    // the list is left untouched.
    for (EngineTarget** link = &targets; *link != nullptr; link = &(*link)->next) {
        if (*link != target) {
            continue;
        }
        *link = target->next;
        // releaseAndClear skips a surface that releaseTargetSurfaces has already released and
        // cleared.
        releaseAndClear(target->texture);
        releaseAndClear(target->depth);
        delete target;
        return;
    }
}

EngineTexture TextureRegistryDX8::targetTexture(const EngineTarget* target) {
    return target != nullptr ? reinterpret_cast<EngineTexture>(target->texture) : nullptr;
}

void TextureRegistryDX8::createTargetSurfaces(IDirect3DDevice8* device, D3DFORMAT format) {
    for (EngineTarget* target = targets; target != nullptr; target = target->next) {
        // A failed create leaves that target with a null texture or depth surface but keeps it in
        // the list.
        if (FAILED(device->CreateTexture(target->width, target->height, 1, D3DUSAGE_RENDERTARGET,
                                         format, D3DPOOL_DEFAULT, &target->texture))) {
            target->texture = nullptr;
        }
        if (target->withDepth &&
            FAILED(device->CreateDepthStencilSurface(target->width, target->height, D3DFMT_D16,
                                                     D3DMULTISAMPLE_NONE, &target->depth))) {
            target->depth = nullptr;
        }
    }
}

void TextureRegistryDX8::releaseTargetSurfaces() {
    for (EngineTarget* target = targets; target != nullptr; target = target->next) {
        releaseAndClear(target->texture);
        releaseAndClear(target->depth);
    }
}

void TextureRegistryDX8::deleteTargets() {
    // Deletes each record and leaves the list empty; the surfaces are not touched here.
    while (targets != nullptr) {
        EngineTarget* next = targets->next;
        delete targets;
        targets = next;
    }
}

EngineTexture TextureRegistryDX8::createTexture(IDirect3DDevice8* device, int width, int height) {
    IDirect3DTexture8* texture = nullptr;
    // Makes a blank one-level A8R8G8B8 texture in the managed pool. It is not added to the
    // textures list, so its source size reads as 0.
    if (device == nullptr || FAILED(device->CreateTexture(width, height, 1, 0, D3DFMT_A8R8G8B8,
                                                          D3DPOOL_MANAGED, &texture))) {
        log.fail("Can't create texture");
        return nullptr;
    }
    return reinterpret_cast<EngineTexture>(texture);
}

EngineTexture TextureRegistryDX8::load(IDirect3DDevice8* device, const void* data, uint32_t size,
                                       bool mipmaps) {
    D3DXIMAGE_INFO info;
    // The loader fills info, and the entry keeps the image's own width and height, which can
    // differ from the surface's size.
    IDirect3DTexture8* texture = createTextureFromImage(device, data, size, mipmaps, &info);
    if (texture == nullptr) {
        log.fail("Can't create texture");
        return nullptr;
    }
    EngineTextureEntry* entry = new EngineTextureEntry();
    entry->texture = texture;
    entry->sourceWidth = static_cast<int>(info.Width);
    entry->sourceHeight = static_cast<int>(info.Height);
    entry->next = textures;
    textures = entry;
    return reinterpret_cast<EngineTexture>(texture);
}

void TextureRegistryDX8::freeTexture(EngineTexture handle) {
    // Drops the matching entry if there is one, then releases the texture either way, so textures
    // from createTexture are freed through here too.
    IDirect3DTexture8* texture = asTexture(handle);
    for (EngineTextureEntry** link = &textures; *link != nullptr; link = &(*link)->next) {
        if ((*link)->texture == texture) {
            EngineTextureEntry* removed = *link;
            *link = removed->next;
            delete removed;
            break;
        }
    }
    if (texture != nullptr) {
        texture->Release();
    }
}

EngineTexture TextureRegistryDX8::anyLoaded() const {
    // The newest loaded texture, or null when none remains.
    return textures != nullptr ? reinterpret_cast<EngineTexture>(textures->texture) : nullptr;
}

const EngineTextureEntry* TextureRegistryDX8::entryOf(EngineTexture texture) const {
    for (const EngineTextureEntry* entry = textures; entry != nullptr; entry = entry->next) {
        if (entry->texture == asTexture(texture)) {
            return entry;
        }
    }
    return nullptr;
}

int TextureRegistryDX8::width(EngineTexture texture, bool sourceSize) const {
    // With sourceSize, the image's size comes from its entry; otherwise it is the size of surface
    // level 0. For example, a 300x200 image in a 512x256 surface gives 300 or 512.
    if (sourceSize) {
        const EngineTextureEntry* entry = entryOf(texture);
        return entry != nullptr ? entry->sourceWidth : 0;
    }
    return surfaceWidth(texture);
}

int TextureRegistryDX8::height(EngineTexture texture, bool sourceSize) const {
    if (sourceSize) {
        const EngineTextureEntry* entry = entryOf(texture);
        return entry != nullptr ? entry->sourceHeight : 0;
    }
    return surfaceHeight(texture);
}

int TextureRegistryDX8::surfaceWidth(EngineTexture texture) {
    D3DSURFACE_DESC description;
    return surfaceSize(asTexture(texture), description) ? static_cast<int>(description.Width) : 0;
}

int TextureRegistryDX8::surfaceHeight(EngineTexture texture) {
    D3DSURFACE_DESC description;
    return surfaceSize(asTexture(texture), description) ? static_cast<int>(description.Height) : 0;
}

uint32_t* TextureRegistryDX8::lock(EngineTexture handle, bool readOnly, int left, int top,
                                   int width, int height) {
    IDirect3DTexture8* texture = asTexture(handle);
    D3DSURFACE_DESC description;
    // Only the 32-bit formats are accepted, matching the uint32_t pointer returned; any other
    // format gives null without calling log.fail.
    if (!surfaceSize(texture, description) ||
        (description.Format != D3DFMT_A8R8G8B8 && description.Format != D3DFMT_X8R8G8B8)) {
        return nullptr;
    }
    RECT area = {left, top, left + width, top + height};
    D3DLOCKED_RECT locked;
    // A zero width or height locks the whole level instead of an area.
    if (FAILED(texture->LockRect(0, &locked, width != 0 && height != 0 ? &area : nullptr,
                                 readOnly ? D3DLOCK_READONLY : 0))) {
        log.fail("Can't lock texture");
        return nullptr;
    }
    return static_cast<uint32_t*>(locked.pBits);
}

void TextureRegistryDX8::unlock(EngineTexture handle) {
    IDirect3DTexture8* texture = asTexture(handle);
    if (texture != nullptr) {
        // Level 0, the only level that lock touches.
        texture->UnlockRect(0);
    }
}
