/*
 * Implements the renderer on a Direct3D 8 device. Scene, clear, clip and view-transform calls are
 * forwarded to the engine reached through EngineReference, and each one is skipped when no engine
 * is available. Textures are made through DX8Texture; a failed texture is released, and null is
 * returned instead. The clip viewport last applied is kept at namespace scope and shared by every
 * renderer, so an unchanged clip is not sent to the engine again. Constructing a renderer makes it
 * the current one.
 */
#include "pr/DX8Renderer.h"

#include "engine/EngineReference.h"
#include "pr/TextureFill.h"

namespace pr {

namespace {

Rect appliedViewport; // shared by all renderers, like the device's viewport
bool viewportApplied = false;

} // namespace

Rect lastAppliedViewport() {
    return appliedViewport;
}

DX8Renderer::DX8Renderer(IDirect3DDevice8* device) : device(device) {
    setCurrentRenderer(this);
}

DX8Renderer::~DX8Renderer() = default;

// The window is not used; the size is kept so that Screen() can answer without the engine.
bool DX8Renderer::InitDevice(EngineWindow, int width, int height) {
    screenWidth = width;
    screenHeight = height;
    return CreateBuffers();
}

bool DX8Renderer::RestoreDevice() {
    // Only reports whether the device is usable again; nothing is re-created here.
    return device != nullptr && SUCCEEDED(device->TestCooperativeLevel());
}

void DX8Renderer::ReleaseDevice() {
    UnbindTexture();
}

bool DX8Renderer::BeginScene() {
    EngineReference engine;
    return engine.get() != nullptr && engine->Gfx_BeginScene(nullptr);
}

void DX8Renderer::EndScene() {
    EngineReference engine;
    if (engine.get() != nullptr) {
        engine->Gfx_EndScene();
    }
}

void DX8Renderer::Clear(uint32_t colour) {
    EngineReference engine;
    if (engine.get() != nullptr) {
        engine->Gfx_Clear(colour);
    }
}

Rect DX8Renderer::Screen() const {
    // A stored size takes precedence; otherwise the engine's screen size is used, and with no
    // engine the result is an empty Rect.
    if (screenWidth > 0 && screenHeight > 0) {
        return Rect{0, 0, screenWidth, screenHeight};
    }
    EngineReference engine;
    if (engine.get() == nullptr) {
        return Rect();
    }
    return Rect{0, 0, engine->System_GetNumber(ScreenWidth),
                engine->System_GetNumber(ScreenHeight)};
}

void DX8Renderer::SetClipRect(const Rect* rect) {
    const Rect screen = Screen();
    const Rect viewport = rect != nullptr ? intersectRects(*rect, screen) : screen;
    // An empty overlap has no viewport the engine could take (w 0 means the
    // whole screen): leave the last one in place rather than draw everywhere.
    if (viewport.w <= 0 || viewport.h <= 0) {
        return;
    }
    // An identical viewport is not sent again.
    if (viewportApplied && viewport == appliedViewport) {
        return;
    }
    EngineReference engine;
    if (engine.get() == nullptr) {
        return;
    }
    engine->Gfx_SetClipRect(viewport.x, viewport.y, viewport.w, viewport.h);
    // Recorded only after the engine has been called, so a missing engine leaves the cached
    // viewport unchanged.
    appliedViewport = viewport;
    viewportApplied = true;
}

void DX8Renderer::SetViewTransform(float x, float y, float dx, float dy, float rotation,
                                   float hscale, float vscale) {
    EngineReference engine;
    if (engine.get() != nullptr) {
        engine->Gfx_SetViewTransform(x, y, dx, dy, rotation, hscale, vscale);
    }
}

Texture* DX8Renderer::CreateTextureFromMemory(const void* data, uint32_t size, bool mipmaps) {
    DX8Texture* texture = DX8Texture::CreateFromMemory(device, data, size, mipmaps);
    // A failed creation still yields an object with no device texture; it is released here, so
    // callers see only null.
    if (!texture->HasTexture()) {
        texture->release();
        return nullptr;
    }
    return texture;
}

Texture* DX8Renderer::CreateTextureFromFile(const std::string& path, bool mipmaps) {
    DX8Texture* texture = DX8Texture::CreateFromFile(device, path, mipmaps);
    if (!texture->HasTexture()) {
        texture->release();
        return nullptr;
    }
    return texture;
}

Texture* DX8Renderer::CreateTexture(int width, int height) {
    // sizeLimit is passed to the blank texture's creation.
    DX8Texture* texture = DX8Texture::CreateBlank(device, width, height, sizeLimit);
    if (!texture->HasTexture()) {
        texture->release();
        return nullptr;
    }
    return texture;
}

VideoTexture* DX8Renderer::CreateWhiteTexture(int width, int height) {
    DX8Texture* texture = DX8Texture::CreateBlank(device, width, height, sizeLimit);
    if (!texture->HasTexture()) {
        texture->release();
        return nullptr;
    }
    // The blank texture is filled with opaque white before being returned.
    fillTexture(*texture, OpaqueWhite); // a refused lock leaves it as created
    return texture;
}

void DX8Renderer::SetBlendMode(int mode) {
    blendMode = mode;
}

bool DX8Renderer::CreateBuffers() {
    return device != nullptr;
}

void DX8Renderer::BindTexture(Texture* texture) {
    if (texture != nullptr) {
        texture->Bind();
    }
    // The bound texture is recorded even when it is null, which leaves whatever the device last
    // had bound.
    SetBoundTexture(texture);
}

void DX8Renderer::UnbindTexture() {
    if (device != nullptr) {
        // Texture stage 0 is cleared on the device before the binding is forgotten.
        device->SetTexture(0, nullptr);
    }
    SetBoundTexture(nullptr);
}

// Does nothing, since drawing goes straight to the engine.
void DX8Renderer::Flush(bool) {}

} // namespace pr
