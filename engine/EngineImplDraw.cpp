// Scenes and batched 2D drawing: lines, triangles and quads go through one
// dynamic vertex buffer; a batch is drawn when the primitive kind, textures,
// blend mode or capacity change.
#include "engine/EngineImplWin32.h"

#include <cstring>

#include "engine/DisplayModes.h"
#include "engine/DrawState.h"
#include "engine/d3dx/D3dx8.h"
#include "ph/StageTiming.h"

namespace {

IDirect3DTexture8* asTexture(EngineTexture texture) {
    return reinterpret_cast<IDirect3DTexture8*>(texture);
}

} // namespace

// A scene opens only when the device is usable and all its resources exist. Render-target, depth
// and transform state is reset only when the target changes. On success the vertex buffer stays
// locked until Gfx_EndScene; on any false return no scene was begun.
bool EngineImpl::Gfx_BeginScene(EngineTarget* target) {
    if (device == nullptr) {
        return false;
    }
    // A lost device cannot be reset yet, so the frame is skipped; a device that can be reset is
    // restored here, at most as often as deviceRecovery allows.
    const HRESULT level = device->TestCooperativeLevel();
    if (level == D3DERR_DEVICELOST) {
        return false;
    }
    if (level == D3DERR_DEVICENOTRESET) {
        if (!deviceRecovery.mayTry(clock.now())) {
            return false;
        }
        // A windowed back buffer must match the desktop format, which may have changed while the
        // device was lost.
        if (windowed) {
            D3DDISPLAYMODE desktop;
            if (FAILED(d3d->GetAdapterDisplayMode(0, &desktop)) ||
                desktop.Format == D3DFMT_UNKNOWN) {
                fail("Can't determine desktop video mode");
                return false;
            }
            windowedPresentation.BackBufferFormat = desktop.Format;
            screenDepth = displayFormatRank(desktop.Format) < 4 ? 16 : 32;
        }
        if (!retryRestore()) {
            return false;
        }
    }
    // A locked buffer means the previous scene was never ended: flush(true) in Gfx_EndScene is
    // what clears lockedVertices.
    if (lockedVertices != nullptr) {
        fail("Gfx_BeginScene: Scene is already being rendered");
        return false;
    }
    // A failed reset or re-creation of the device resources leaves them
    // missing: try again.
    if (vertexBuffer == nullptr && !retryRestore()) {
        return false;
    }

    // targetStateKnown lets state that was lost, or never set, be set again even for the same
    // target.
    if (target != currentTarget || !targetStateKnown) {
        IDirect3DSurface8* colour = screenSurface;
        IDirect3DSurface8* depth = screenDepthSurface;
        IDirect3DSurface8* level0 = nullptr;
        if (target != nullptr) {
            if (target->texture == nullptr ||
                FAILED(target->texture->GetSurfaceLevel(0, &level0))) {
                fail("Gfx_BeginScene: Can't set render target");
                return false;
            }
            colour = level0;
            depth = target->depth;
        }
        if (FAILED(device->SetRenderTarget(colour, depth))) {
            if (level0 != nullptr) {
                level0->Release();
            }
            fail("Gfx_BeginScene: Can't set render target");
            return false;
        }
        if (level0 != nullptr) {
            level0->Release();
        }
        // The screen uses depth only when depthBuffer is set; a target uses depth only when it has
        // its own depth surface.
        const bool useDepth = target != nullptr ? target->depth != nullptr : depthBuffer;
        device->SetRenderState(D3DRS_ZENABLE, useDepth ? D3DZB_TRUE : D3DZB_FALSE);
        if (target != nullptr) {
            setProjection(target->width, target->height);
        } else {
            setProjection(screenWidth, screenHeight);
        }
        // A target change also resets the view to identity, so a view transform never carries over
        // from one target to another.
        device->SetTransform(D3DTS_PROJECTION, &projectionMatrix);
        setIdentity(viewMatrix);
        device->SetTransform(D3DTS_VIEW, &viewMatrix);
        currentTarget = target;
        targetStateKnown = true;
    }

    device->BeginScene();
    BYTE* vertices = nullptr;
    // Offset 0 with size 0 locks the whole buffer. EndScene keeps BeginScene and EndScene paired
    // when the lock fails.
    if (FAILED(vertexBuffer->Lock(0, 0, &vertices, 0))) {
        device->EndScene();
        return false;
    }
    lockedVertices = reinterpret_cast<EngineVertex*>(vertices);
    return true;
}

void EngineImpl::Gfx_EndScene() {
    if (device == nullptr) {
        return;
    }
    // Passing true draws the last batch and leaves the buffer unlocked with lockedVertices null,
    // which is the state the next Gfx_BeginScene expects.
    flush(true);
    device->EndScene();
    // The timer is scoped, so it covers the read-back and the present below.
    const ph::StageTimer timer(ph::Stage::Present);
    if (screenSurface != nullptr && clock.frameWait() == 0) {
        // Reading the surface back makes the driver finish the frame before
        // presenting, so that frames drawn back to back never queue up ahead
        // of the display. A frame after which the loop idles (FrameWait) has
        // no frame behind it to queue: the stall and the copy would be waste.
        D3DLOCKED_RECT locked;
        if (SUCCEEDED(screenSurface->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
            screenSurface->UnlockRect();
            ++readBackCount;
        }
    }
    // A scene drawn into a render target is never presented; only a screen scene is.
    if (currentTarget == nullptr) {
        device->Present(nullptr, nullptr, nullptr, nullptr);
        ++presentCount;
    }
}

void EngineImpl::Gfx_Clear(uint32_t colour) {
    if (device == nullptr) {
        return;
    }
    // Nothing queued needs no flush; flush keeps the buffer locked for the draws that follow.
    if (primitiveCount > 0) {
        flush(false); // what was drawn before the clear lies under it
    }
    const bool useDepth = currentTarget != nullptr ? currentTarget->depth != nullptr : depthBuffer;
    // The device clears only the viewport; a clip rectangle must not limit the clear.
    D3DVIEWPORT8 clip;
    device->GetViewport(&clip);
    D3DVIEWPORT8 whole = clip;
    whole.X = 0;
    whole.Y = 0;
    whole.Width = static_cast<DWORD>(currentTarget != nullptr ? currentTarget->width : screenWidth);
    whole.Height =
        static_cast<DWORD>(currentTarget != nullptr ? currentTarget->height : screenHeight);
    // Widening the viewport to the whole target, e.g. 800 by 600 for the screen, and restoring the
    // saved one afterwards leaves any clip rectangle in force for later drawing.
    device->SetViewport(&whole);
    // 1.0f clears depth to the far plane.
    device->Clear(0, nullptr, D3DCLEAR_TARGET | (useDepth ? D3DCLEAR_ZBUFFER : 0), colour, 1.0f, 0);
    device->SetViewport(&clip);
}

void EngineImpl::drawPrimitives(D3DPRIMITIVETYPE type, UINT count, bool indexed) {
    if (indexed) {
        // Each quad is two indexed triangles over its own four vertices: 10 quads use vertices 0
        // to 39 and draw 20 triangles.
        device->DrawIndexedPrimitive(type, 0, count * 4, 0, count * 2);
        lastDrawPrimitiveCount = count * 2;
    } else {
        device->DrawPrimitive(type, 0, count);
        lastDrawPrimitiveCount = count;
    }
    ++drawCallCount;
}

// Draws what is queued and relocks the buffer for more, unless the scene is ending. The buffer
// must be unlocked while the device draws from it.
void EngineImpl::flush(bool endOfScene) {
    if (lockedVertices == nullptr) {
        return;
    }
    vertexBuffer->Unlock();
    if (primitiveCount > 0) {
        switch (primitiveType) {
        case EnginePrimLines:
            drawPrimitives(D3DPT_LINELIST, primitiveCount, false);
            break;
        case EnginePrimTriangles:
            drawPrimitives(D3DPT_TRIANGLELIST, primitiveCount, false);
            break;
        case EnginePrimQuads:
            drawPrimitives(D3DPT_TRIANGLELIST, primitiveCount, true);
            break;
        default:
            break;
        }
        primitiveCount = 0;
    }
    if (endOfScene) {
        lockedVertices = nullptr;
        return;
    }
    BYTE* vertices = nullptr;
    // A failed lock leaves lockedVertices null, so every draw call does nothing until the next
    // scene.
    lockedVertices = SUCCEEDED(vertexBuffer->Lock(0, 0, &vertices, 0))
                         ? reinterpret_cast<EngineVertex*>(vertices)
                         : nullptr;
}

void EngineImpl::applyBlend(int blend) {
    // Alpha blending and alpha test are switched together, and only when the opaque bit changes or
    // no mode has been recorded yet.
    if (blendMode == unknownBlendMode || ((blend ^ blendMode) & EngineBlendOpaque)) {
        const BOOL blending = (blend & EngineBlendOpaque) ? FALSE : TRUE;
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, blending);
        device->SetRenderState(D3DRS_ALPHATESTENABLE, blending);
    }
    if (blend & EngineBlendExplicit) {
        device->SetRenderState(D3DRS_SRCBLEND, explicitSourceFactor(blend));
        device->SetRenderState(D3DRS_DESTBLEND, explicitDestFactor(blend));
        device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE);
        device->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        device->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_CURRENT);
    } else {
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        // After an explicit mode, or with nothing recorded yet, the recorded bits
        // 1, 2 and 4 say nothing about the device: set all three.
        const bool unknown = blendMode == unknownBlendMode || (blendMode & EngineBlendExplicit);
        // Otherwise only the settings whose bits differ are written. For example, going from alpha
        // with depth write to alpha alone sets only D3DRS_ZWRITEENABLE.
        const int changed = unknown ? ~0 : blend ^ blendMode;
        if (changed & EngineBlendAlpha) {
            device->SetRenderState(
                D3DRS_DESTBLEND, (blend & EngineBlendAlpha) ? D3DBLEND_INVSRCALPHA : D3DBLEND_ONE);
        }
        if (changed & EngineBlendDepthWrite) {
            device->SetRenderState(D3DRS_ZWRITEENABLE,
                                   (blend & EngineBlendDepthWrite) ? TRUE : FALSE);
        }
        if (changed & EngineBlendColourAdd) {
            device->SetTextureStageState(
                0, D3DTSS_COLOROP, (blend & EngineBlendColourAdd) ? D3DTOP_ADD : D3DTOP_MODULATE);
        }
        device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE);
        device->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        device->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_CURRENT);
        device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        device->SetTextureStageState(1, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        device->SetTextureStageState(1, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
    }
    blendMode = blend;
}

// The binding is recorded even without a device, so the texture comparisons in the draw calls
// always compare against what was last asked for.
void EngineImpl::bindTexture(DWORD stage, IDirect3DTexture8* texture) {
    if (device != nullptr) {
        device->SetTexture(stage, texture);
    }
    (stage == 0 ? boundTexture : boundTexture2) = texture;
}

void EngineImpl::Gfx_DrawLine(float x1, float y1, float x2, float y2, uint32_t colour, float z) {
    if (lockedVertices == nullptr) {
        return;
    }
    // Lines are always drawn untextured with the default blend. A bound texture or another blend
    // mode breaks the batch and is reset, as does a full batch.
    if (primitiveType != EnginePrimLines || primitiveCount >= maxLines || boundTexture != nullptr ||
        boundTexture2 != nullptr || blendMode != EngineBlendDefault) {
        flush(false);
        primitiveType = EnginePrimLines;
        if (blendMode != EngineBlendDefault) {
            applyBlend(EngineBlendDefault);
        }
        if (boundTexture != nullptr) {
            bindTexture(0, nullptr);
        }
        if (boundTexture2 != nullptr) {
            bindTexture(1, nullptr);
        }
    }
    EngineVertex* v = lockedVertices + primitiveCount * EnginePrimLines;
    memset(v, 0, sizeof(EngineVertex) * 2);
    v[0].x = x1;
    v[0].y = y1;
    v[1].x = x2;
    v[1].y = y2;
    v[0].z = v[1].z = z;
    v[0].colour = v[1].colour = colour;
    ++primitiveCount;
}

void EngineImpl::Gfx_DrawTriangle(const EngineTriangle* triangle) {
    if (lockedVertices == nullptr) {
        return;
    }
    IDirect3DTexture8* texture = asTexture(triangle->texture);
    // A triangle joins the current batch only if it has the same texture and blend and the batch
    // has room. It unbinds a second-stage texture left by layered quads.
    if (primitiveType != EnginePrimTriangles || primitiveCount >= maxTriangles ||
        texture != boundTexture || triangle->blend != blendMode) {
        flush(false);
        primitiveType = EnginePrimTriangles;
        if (triangle->blend != blendMode) {
            applyBlend(triangle->blend);
        }
        if (texture != boundTexture) {
            bindTexture(0, texture);
        }
        if (boundTexture2 != nullptr) {
            bindTexture(1, nullptr);
        }
    }
    memcpy(lockedVertices + primitiveCount * EnginePrimTriangles, triangle->v,
           sizeof(EngineVertex) * 3);
    ++primitiveCount;
}

void EngineImpl::Gfx_DrawQuad(const EngineQuad* quad, int) {
    Gfx_DrawQuadLayered(quad);
}

void EngineImpl::Gfx_DrawQuadLayered(const EngineQuad* quad) {
    if (lockedVertices == nullptr) {
        return;
    }
    IDirect3DTexture8* texture = asTexture(quad->texture);
    IDirect3DTexture8* texture2 = asTexture(quad->texture2);
    // A quad's batch also breaks when its second texture differs.
    if (primitiveType != EnginePrimQuads || primitiveCount >= maxQuads || texture != boundTexture ||
        texture2 != boundTexture2 || quad->blend != blendMode) {
        flush(false);
        primitiveType = EnginePrimQuads;
        if (quad->blend != blendMode) {
            applyBlend(quad->blend);
        }
        if (texture != boundTexture) {
            bindTexture(0, texture);
        }
        if (texture2 != boundTexture2) {
            bindTexture(1, texture2);
        }
    }
    // The scale makes the second layer's texels cover the same screen size as the first's. With
    // 256 texels of the first texture across u 0 to 0.5, c is 128. With a 64-texel second texture
    // across tu2 0 to 1, a is 64. With scaleX2 1 the second layer's u is doubled, so it tiles
    // twice across the quad.
    if (texture2 != nullptr) {
        const float a = static_cast<float>(Gfx_TextureWidth(quad->texture2, false)) *
                        (quad->v[1].tu2 - quad->v[0].tu2);
        const float b = static_cast<float>(Gfx_TextureHeight(quad->texture2, false)) *
                        (quad->v[2].tv2 - quad->v[1].tv2);
        const float c = static_cast<float>(Gfx_TextureWidth(quad->texture, false)) *
                        (quad->v[1].tu - quad->v[0].tu);
        const float d = static_cast<float>(Gfx_TextureHeight(quad->texture, false)) *
                        (quad->v[2].tv - quad->v[1].tv);
        D3DXMATRIX layer;
        D3DXMatrixScaling(&layer, c / a / quad->scaleX2, d / b / quad->scaleY2, 1.0f);
        if (quad->offsetX2 != 0.0f || quad->offsetY2 != 0.0f) {
            // Texture coordinates are (u, v, 1): the third row translates them.
            layer._31 = -quad->offsetX2;
            layer._32 = -quad->offsetY2;
        }
        device->SetTransform(D3DTS_TEXTURE1, &layer);
    }
    memcpy(lockedVertices + primitiveCount * EnginePrimQuads, quad->v, sizeof(EngineVertex) * 4);
    ++primitiveCount;
}

EngineVertex* EngineImpl::Gfx_BeginBatch(int type, EngineTexture texture, EngineTexture texture2,
                                         int blend, int* maxCount) {
    if (lockedVertices == nullptr) {
        return nullptr;
    }
    // The caller writes vertices directly into the locked buffer, so any queued primitives are
    // drawn first, leaving it empty from index 0.
    flush(false);
    primitiveType = type;
    if (blend != blendMode) {
        applyBlend(blend);
    }
    if (asTexture(texture) != boundTexture) {
        bindTexture(0, asTexture(texture));
        if (asTexture(texture2) != boundTexture2) {
            bindTexture(1, asTexture(texture2));
        }
    }
    if (maxCount != nullptr) {
        *maxCount = type > 0 ? vertexCapacity / type : 0;
    }
    return lockedVertices;
}

void EngineImpl::Gfx_EndBatch(int count) {
    // count is the number of primitives the caller wrote after Gfx_BeginBatch; the next flush
    // draws them.
    primitiveCount = count;
}

void EngineImpl::Gfx_SetClipRect(int x, int y, int w, int h) {
    if (device == nullptr) {
        return;
    }
    const int referenceWidth = currentTarget != nullptr ? currentTarget->width : screenWidth;
    const int referenceHeight = currentTarget != nullptr ? currentTarget->height : screenHeight;
    const ClipViewport clip = clipViewport(x, y, w, h, referenceWidth, referenceHeight);
    D3DVIEWPORT8 viewport;
    viewport.X = clip.x;
    viewport.Y = clip.y;
    viewport.Width = clip.w;
    viewport.Height = clip.h;
    viewport.MinZ = 0.0f;
    viewport.MaxZ = 1.0f;
    // Queued primitives are drawn under the old clip before the viewport changes.
    flush(false);
    device->SetViewport(&viewport);

    D3DXMATRIX scaling;
    D3DXMATRIX translation;
    D3DXMATRIX ortho;
    // The y flip and the half-pixel shift map integer screen coordinates onto pixel centres. The
    // off-centre ortho spans exactly the clip rectangle, so positions keep their screen meaning
    // inside the smaller viewport. A clip at 10, 20 of 100 by 50 gives x from 10 to 110 and
    // flipped y from -70 to -20.
    D3DXMatrixScaling(&scaling, 1.0f, -1.0f, 1.0f);
    D3DXMatrixTranslation(&translation, -0.5f, 0.5f, 0.0f);
    D3DXMatrixOrthoOffCenterLH(
        &ortho, static_cast<float>(clip.x), static_cast<float>(clip.x + clip.w),
        -static_cast<float>(clip.y + clip.h), -static_cast<float>(clip.y), 0.0f, 1.0f);
    D3DXMATRIX product;
    D3DXMatrixMultiply(&product, &scaling, &translation);
    D3DXMatrixMultiply(&product, &product, &ortho);
    projectionMatrix = product;
    device->SetTransform(D3DTS_PROJECTION, &projectionMatrix);
}

void EngineImpl::Gfx_SetViewTransform(float x, float y, float dx, float dy, float rotation,
                                      float hscale, float vscale) {
    // A vscale of 0 resets the view to identity.
    if (vscale == 0.0f) {
        setIdentity(viewMatrix);
    } else {
        D3DXMATRIX step;
        D3DXMATRIX product;
        // D3DX multiplies row vectors left to right, so a point is moved so (x, y) is the origin,
        // then scaled, then rotated by -rotation, then moved to (x + dx, y + dy).
        D3DXMatrixTranslation(&product, -x, -y, 0.0f);
        D3DXMatrixScaling(&step, hscale, vscale, 1.0f);
        D3DXMatrixMultiply(&product, &product, &step);
        D3DXMatrixRotationZ(&step, -rotation);
        D3DXMatrixMultiply(&product, &product, &step);
        D3DXMatrixTranslation(&step, x + dx, y + dy, 0.0f);
        D3DXMatrixMultiply(&product, &product, &step);
        viewMatrix = product;
    }
    if (device != nullptr) {
        // The queued primitives were placed under the old view, so they are drawn before it
        // changes.
        flush(false);
        device->SetTransform(D3DTS_VIEW, &viewMatrix);
    }
}
