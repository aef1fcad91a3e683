#pragma once
// Batched 2D drawing on the Direct3D 8 device: lines, triangles and quads go
// through one dynamic vertex buffer (quads through a fixed index buffer) and
// are drawn when the primitive kind, textures, blend mode or capacity change.
// Also the scene's render target with its projection and view, because a
// target change sets both and the clear and clip rectangle are measured in
// the target's size. Windows only.

#include <d3d8.h>

#include "engine/Engine.h"

class GraphicsDeviceDX8;
class EngineLog;

void setIdentity(D3DMATRIX& matrix);

// What the scene draws to when it has no target: the device's own surfaces
// and the screen settings.
struct ScreenDX8 {
    IDirect3DSurface8* colour;
    IDirect3DSurface8* depth;
    int width, height;
    bool depthBuffer;
};

class BatcherDX8 final {
public:
    static const int vertexCapacity = 4000;
    static const int maxLines = 2000;
    static const int maxTriangles = 1333;
    static const int maxQuads = 1000;
    // The recorded blend mode after (re)creation: nothing is known about the device.
    static const int unknownBlendMode = -1;

    BatcherDX8(GraphicsDeviceDX8& graphics, EngineLog& log);
    BatcherDX8(const BatcherDX8&) = delete;
    BatcherDX8& operator=(const BatcherDX8&) = delete;

    // The buffers, bound to the device; false (reported) when it refuses one.
    bool createBuffers();
    void releaseBuffers();
    bool hasBuffers() const { return vertexBuffer != nullptr; }
    // A new or reset device: the default render and sampler states, nothing
    // batched or bound, drawn to its back buffer with the current projection.
    void applyDeviceDefaults(bool linearFiltering, bool clampTextures);
    // The device goes away: nothing it was told is known any more.
    void forgetDeviceState();
    // Before a device is made: nothing locked, the screen's projection, no view transform.
    void startOver(int width, int height);

    bool sceneOpen() const { return lockedVertices != nullptr; }
    // Sets the target (null: the screen) when it changed, begins the scene and locks the buffer.
    bool beginScene(EngineTarget* target, const ScreenDX8& screen);
    void endScene();
    bool drawsToScreen() const { return currentTarget == nullptr; }
    // A freed target that is the current one leaves the device's state unknown.
    void forgetTarget(const EngineTarget* target);
    void clear(uint32_t colour, const ScreenDX8& screen);
    void setClipRect(int x, int y, int w, int h, const ScreenDX8& screen);
    void setViewTransform(float x, float y, float dx, float dy, float rotation, float hscale,
                          float vscale);
    // The screen's projection for a new size; the device gets it with the
    // next restore or change of target.
    void setProjection(int width, int height);
    void setFiltering(bool linear);
    void setAddressing(bool clamp);

    void drawLine(float x1, float y1, float x2, float y2, uint32_t colour, float z);
    void drawTriangle(const EngineTriangle& triangle);
    void drawQuad(const EngineQuad& quad);
    EngineVertex* beginBatch(int type, EngineTexture texture, EngineTexture texture2, int blend,
                             int* maxCount);
    void endBatch(int count) { primitiveCount = count; }
    // Draws what is batched before the texture goes, and unbinds it.
    void unbindTexture(EngineTexture texture);

    int blendMode() const { return blend; }
    IDirect3DTexture8* boundTexture(DWORD stage) const { return stage == 0 ? bound : bound2; }

private:
    IDirect3DDevice8* device() const;
    void flush(bool endOfScene);
    void applyBlend(int mode);
    void bindTexture(DWORD stage, IDirect3DTexture8* texture);
    void drawPrimitives(D3DPRIMITIVETYPE type, UINT count, bool indexed);

    GraphicsDeviceDX8& graphics;
    EngineLog& log;
    IDirect3DVertexBuffer8* vertexBuffer = nullptr;
    IDirect3DIndexBuffer8* indexBuffer = nullptr;
    EngineVertex* lockedVertices = nullptr;
    int primitiveCount = 0;
    int primitiveType = EnginePrimQuads;
    int blend = unknownBlendMode;
    IDirect3DTexture8* bound = nullptr;
    IDirect3DTexture8* bound2 = nullptr;
    D3DMATRIX viewMatrix;
    D3DMATRIX projectionMatrix;
    EngineTarget* currentTarget = nullptr;
    // False when the device's render target, depth test and projection may not
    // match `currentTarget` (after creation, a restore or freeing the current
    // target): the next scene sets them whatever it draws to.
    bool targetStateKnown = false;
};
