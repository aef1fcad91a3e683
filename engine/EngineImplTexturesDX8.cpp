// Render targets and textures: the registry keeps them; freeing a texture or
// target also lets go of it where the drawing state still refers to it.
#include "engine/EngineImplWin32.h"

#include "engine/BatcherDX8.h"
#include "engine/GraphicsDeviceDX8.h"
#include "engine/TextureRegistryDX8.h"

// This defers to the texture registry. A target's colour format follows the device's current back
// buffer format.
EngineTarget* EngineImpl::Gfx_CreateTarget(int width, int height, bool withDepth) {
    if (!graphics().hasDevice()) {
        return nullptr;
    }
    return textures().createTarget(graphics().device(), width, height, withDepth,
                                   graphics().currentPresentation().BackBufferFormat);
}

void EngineImpl::Gfx_FreeTarget(EngineTarget* target) {
    // Pointers the registry does not own are ignored.
    if (!textures().ownsTarget(target)) {
        return;
    }
    // The batcher drops the target first, so it no longer draws into a surface about to be
    // released.
    batcher().forgetTarget(target);
    textures().freeTarget(target);
}

EngineTexture EngineImpl::Gfx_GetTargetTexture(EngineTarget* target) {
    return TextureRegistryDX8::targetTexture(target);
}

// The device check is left to the registry.
EngineTexture EngineImpl::Gfx_CreateTexture(int width, int height) {
    return textures().createTexture(graphics().device(), width, height);
}

EngineTexture EngineImpl::Gfx_LoadTexture(const void* data, uint32_t size, bool mipmaps) {
    if (!graphics().hasDevice()) {
        return nullptr;
    }
    void* loaded = nullptr;
    // A size of 0 means `data` names a file, which is loaded here and freed once the registry has
    // made the texture.
    if (size == 0) {
        loaded = Data_LoadFile(static_cast<const char*>(data), &size);
        if (loaded == nullptr) {
            return nullptr;
        }
        data = loaded;
    }
    const EngineTexture texture = textures().load(graphics().device(), data, size, mipmaps);
    Data_FreeFile(loaded);
    return texture;
}

void EngineImpl::Gfx_FreeTexture(EngineTexture texture) {
    // The texture is unbound from the batcher before the registry releases it.
    batcher().unbindTexture(texture);
    textures().freeTexture(texture);
}

int EngineImpl::Gfx_TextureWidth(EngineTexture texture, bool sourceSize) {
    return textures().width(texture, sourceSize);
}

int EngineImpl::Gfx_TextureHeight(EngineTexture texture, bool sourceSize) {
    return textures().height(texture, sourceSize);
}

uint32_t* EngineImpl::Gfx_LockTexture(EngineTexture texture, bool readOnly, int left, int top,
                                      int width, int height) {
    return textures().lock(texture, readOnly, left, top, width, height);
}

void EngineImpl::Gfx_UnlockTexture(EngineTexture texture) {
    textures().unlock(texture);
}
