// Scenes and batched 2D drawing: a scene starts here, where a device that
// needs a reset is brought back, and ends with the present; the batcher
// draws.
#include "engine/EngineImplWin32.h"

#include "engine/BatcherDX8.h"
#include "engine/GraphicsDeviceDX8.h"

ScreenDX8 EngineImpl::screen() const {
    return {graphics().screenColour(), graphics().screenDepthBuffer(), screenWidth, screenHeight,
            depthBuffer};
}

bool EngineImpl::Gfx_BeginScene(EngineTarget* target) {
    if (!graphics().hasDevice()) {
        return false;
    }
    const GraphicsDeviceDX8::Condition condition = graphics().condition();
    if (condition == GraphicsDeviceDX8::Condition::Lost) {
        return false;
    }
    if (condition == GraphicsDeviceDX8::Condition::NeedsReset) {
        if (!graphics().mayRetryRestore(clock.now())) {
            return false;
        }
        if (windowed && !graphics().followDesktopFormat()) {
            return false;
        }
        if (!retryRestore()) {
            return false;
        }
    }
    if (batcher().sceneOpen()) {
        fail("Gfx_BeginScene: Scene is already being rendered");
        return false;
    }
    // A failed reset or re-creation of the device resources leaves them
    // missing: try again.
    if (!batcher().hasBuffers() && !retryRestore()) {
        return false;
    }
    return batcher().beginScene(target, screen());
}

void EngineImpl::Gfx_EndScene() {
    if (!graphics().hasDevice()) {
        return;
    }
    batcher().endScene();
    // Reading the surface back makes the driver finish the frame before
    // presenting, so that frames drawn back to back never queue up ahead of
    // the display. A frame after which the loop idles (FrameWait) has no
    // frame behind it to queue: the stall and the copy would be waste.
    graphics().present(clock.frameWait() == 0, batcher().drawsToScreen());
}

void EngineImpl::Gfx_Clear(uint32_t colour) {
    batcher().clear(colour, screen());
}

void EngineImpl::Gfx_DrawLine(float x1, float y1, float x2, float y2, uint32_t colour, float z) {
    batcher().drawLine(x1, y1, x2, y2, colour, z);
}

void EngineImpl::Gfx_DrawTriangle(const EngineTriangle* triangle) {
    batcher().drawTriangle(*triangle);
}

void EngineImpl::Gfx_DrawQuad(const EngineQuad* quad, int) {
    batcher().drawQuad(*quad);
}

void EngineImpl::Gfx_DrawQuadLayered(const EngineQuad* quad) {
    batcher().drawQuad(*quad);
}

EngineVertex* EngineImpl::Gfx_BeginBatch(int type, EngineTexture texture, EngineTexture texture2,
                                         int blend, int* maxCount) {
    return batcher().beginBatch(type, texture, texture2, blend, maxCount);
}

void EngineImpl::Gfx_EndBatch(int count) {
    batcher().endBatch(count);
}

void EngineImpl::Gfx_SetClipRect(int x, int y, int w, int h) {
    batcher().setClipRect(x, y, w, h, screen());
}

void EngineImpl::Gfx_SetViewTransform(float x, float y, float dx, float dy, float rotation,
                                      float hscale, float vscale) {
    batcher().setViewTransform(x, y, dx, dy, rotation, hscale, vscale);
}
