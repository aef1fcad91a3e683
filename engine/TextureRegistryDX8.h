#pragma once
// The textures and render targets the engine handed out. A loaded texture's
// record keeps its image's own size. A render target's record outlives its
// surfaces: they are default-pool resources, released and made again with
// the device's resources. Windows only.

#include <d3d8.h>

#include <cstdint>

#include "engine/Engine.h"

class EngineLog;

struct EngineTarget {
    int width, height; // the surface size actually obtained
    IDirect3DTexture8* texture;
    IDirect3DSurface8* depth; // null unless requested (or while the device is being restored)
    bool withDepth;
    EngineTarget* next;
};

struct EngineTextureEntry {
    IDirect3DTexture8* texture;
    int sourceWidth, sourceHeight; // the image file's own size
    EngineTextureEntry* next;
};

class TextureRegistryDX8 final {
public:
    explicit TextureRegistryDX8(EngineLog& log) : log(log) {}
    TextureRegistryDX8(const TextureRegistryDX8&) = delete;
    TextureRegistryDX8& operator=(const TextureRegistryDX8&) = delete;

    // Null (the failure reported) when the device refuses a surface. `format`
    // is the back buffer's: a target is drawn to like the screen.
    EngineTarget* createTarget(IDirect3DDevice8* device, int width, int height, bool withDepth,
                               D3DFORMAT format);
    bool ownsTarget(const EngineTarget* target) const;
    // Releases the target's surfaces and forgets the record; not ours: nothing.
    void freeTarget(EngineTarget* target);
    static EngineTexture targetTexture(const EngineTarget* target);
    // Every target's surfaces, made anew after a device restore; a surface
    // the device refuses stays null.
    void createTargetSurfaces(IDirect3DDevice8* device, D3DFORMAT format);
    void releaseTargetSurfaces();
    // The records, once their surfaces are released.
    void deleteTargets();

    // A blank managed A8R8G8B8 texture; not recorded, its size is the surface's.
    EngineTexture createTexture(IDirect3DDevice8* device, int width, int height);
    // A texture from an image file in memory, recorded with the image's size.
    EngineTexture load(IDirect3DDevice8* device, const void* data, uint32_t size, bool mipmaps);
    // Forgets the texture's record (if any) and releases it.
    void freeTexture(EngineTexture texture);
    // Any recorded texture, null when none is left: shutdown frees them all.
    EngineTexture anyLoaded() const;
    // The image's size when `sourceSize` (0 when not loaded here), else the surface's.
    int width(EngineTexture texture, bool sourceSize) const;
    int height(EngineTexture texture, bool sourceSize) const;
    // The top level's size, 0 for no texture.
    static int surfaceWidth(EngineTexture texture);
    static int surfaceHeight(EngineTexture texture);
    // Only 32-bit textures lock; a zero `width` or `height` locks all of it.
    uint32_t* lock(EngineTexture texture, bool readOnly, int left, int top, int width, int height);
    void unlock(EngineTexture texture);

private:
    const EngineTextureEntry* entryOf(EngineTexture texture) const;

    EngineLog& log;
    EngineTarget* targets = nullptr;
    EngineTextureEntry* textures = nullptr;
};
