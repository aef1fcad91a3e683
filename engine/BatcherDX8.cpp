/*
 * Batches lines, triangles and quads into one Direct3D 8 vertex buffer that stays locked through a
 * scene, and draws them only when the primitive type, a texture, the blend mode, a device state or
 * the batch's capacity changes. beginScene sets the render target, depth and projection when they
 * differ from the cached ones, then begins the scene and locks the buffer. The draw calls append
 * vertices at the locked pointer, and flush unlocks, draws and locks again; endScene flushes
 * without locking again. The cached target, bound textures and blend mode let redundant device
 * calls be skipped, and applyDeviceDefaults or forgetDeviceState must reset them after the device
 * is created or reset. createBuffers must run before the first scene.
 */
#include "engine/BatcherDX8.h"

#include <cstring>

#include "engine/DrawState.h"
#include "engine/EngineLog.h"
#include "engine/GraphicsDeviceDX8.h"
#include "engine/TextureRegistryDX8.h"
#include "engine/d3dx/D3dxDX8.h"

namespace {

// The stride used everywhere is sizeof(EngineVertex), so this format and that struct must describe
// the same layout.
const DWORD vertexFormat = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX2;

// An EngineTexture handle is the Direct3D texture pointer itself.
IDirect3DTexture8* asTexture(EngineTexture texture) {
    return reinterpret_cast<IDirect3DTexture8*>(texture);
}

// Clearing the pointer makes a second call do nothing, so an object is never released twice.
template <class T> void releaseAndClear(T*& object) {
    if (object != nullptr) {
        object->Release();
        object = nullptr;
    }
}

} // namespace

void setIdentity(D3DMATRIX& matrix) {
    ZeroMemory(&matrix, sizeof(matrix));
    matrix._11 = matrix._22 = matrix._33 = matrix._44 = 1.0f;
}

// The matrices stay zero until startOver or beginScene fills them.
BatcherDX8::BatcherDX8(GraphicsDeviceDX8& graphics, EngineLog& log) : graphics(graphics), log(log) {
    ZeroMemory(&viewMatrix, sizeof(viewMatrix));
    ZeroMemory(&projectionMatrix, sizeof(projectionMatrix));
}

IDirect3DDevice8* BatcherDX8::device() const {
    return graphics.device();
}

// On any failure it returns false with the buffers made so far still held, and releaseBuffers
// frees them. Nothing else in this file changes the vertex shader or the stream source after they
// are set here.
bool BatcherDX8::createBuffers() {
    IDirect3DDevice8* const d = device();
    if (FAILED(d->CreateVertexBuffer(vertexCapacity * sizeof(EngineVertex), D3DUSAGE_WRITEONLY,
                                     vertexFormat, D3DPOOL_DEFAULT, &vertexBuffer))) {
        vertexBuffer = nullptr;
        log.fail("Can't create D3D vertex buffer");
        return false;
    }
    d->SetVertexShader(vertexFormat);
    d->SetStreamSource(0, vertexBuffer, sizeof(EngineVertex));

    if (FAILED(d->CreateIndexBuffer(maxQuads * 6 * sizeof(WORD), D3DUSAGE_WRITEONLY, D3DFMT_INDEX16,
                                    D3DPOOL_DEFAULT, &indexBuffer))) {
        indexBuffer = nullptr;
        log.fail("Can't create D3D index buffer");
        return false;
    }
    BYTE* locked = nullptr;
    if (FAILED(indexBuffer->Lock(0, 0, &locked, 0))) {
        log.fail("Can't lock D3D index buffer");
        return false;
    }
    WORD* index = reinterpret_cast<WORD*>(locked);
    // Each quad's four vertices become two triangles sharing the first-to-third diagonal: quad 3
    // gives 12, 13, 14, 14, 15, 12. The indices are 16-bit, so maxQuads * 4 must stay within
    // 65536.
    for (int quad = 0; quad < maxQuads; ++quad) {
        const WORD first = static_cast<WORD>(quad * 4);
        *index++ = first;
        *index++ = first + 1;
        *index++ = first + 2;
        *index++ = first + 2;
        *index++ = first + 3;
        *index++ = first;
    }
    indexBuffer->Unlock();
    d->SetIndices(indexBuffer, 0);
    return true;
}

// Any lock is ended first, and the stream and indices are unbound before release, so the device is
// left pointing at no freed buffer.
void BatcherDX8::releaseBuffers() {
    if (indexBuffer != nullptr) {
        device()->SetIndices(nullptr, 0);
        releaseAndClear(indexBuffer);
    }
    if (vertexBuffer != nullptr) {
        if (lockedVertices != nullptr) {
            vertexBuffer->Unlock();
            lockedVertices = nullptr;
        }
        device()->SetStreamSource(0, nullptr, sizeof(EngineVertex));
        releaseAndClear(vertexBuffer);
    }
}

// Alpha testing against a reference of 1 discards fully transparent texels, and stage 0 multiplies
// the texture by the vertex colour. Stage 1 takes a two-component texture transform and clamped
// addressing for the second layer, whose matrix drawQuad sets.
void BatcherDX8::applyDeviceDefaults(bool linearFiltering, bool clampTextures) {
    IDirect3DDevice8* const d = device();
    d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    d->SetRenderState(D3DRS_LIGHTING, FALSE);
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    d->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    d->SetRenderState(D3DRS_ALPHAREF, 1);
    d->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);

    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    d->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    d->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTEXF_POINT);
    const DWORD filter = linearFiltering ? D3DTEXF_LINEAR : D3DTEXF_POINT;
    d->SetTextureStageState(0, D3DTSS_MAGFILTER, filter);
    d->SetTextureStageState(0, D3DTSS_MINFILTER, filter);
    const DWORD address = clampTextures ? D3DTADDRESS_CLAMP : D3DTADDRESS_WRAP;
    d->SetTextureStageState(0, D3DTSS_ADDRESSU, address);
    d->SetTextureStageState(0, D3DTSS_ADDRESSV, address);

    d->SetTextureStageState(1, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
    d->SetTextureStageState(1, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP);
    d->SetTextureStageState(1, D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP);
    d->SetTextureStageState(1, D3DTSS_BORDERCOLOR, 0);

    primitiveCount = 0;
    primitiveType = EnginePrimQuads;
    // Marking the blend unknown makes the next applyBlend set every blend state rather than only
    // the changed ones.
    blend = unknownBlendMode;
    // A new or reset device draws to its back buffer with the screen's
    // projection; the next scene sets whatever target it asks for.
    currentTarget = nullptr;
    targetStateKnown = false;
    bound = nullptr;
    bound2 = nullptr;
    d->SetTransform(D3DTS_VIEW, &viewMatrix);
    d->SetTransform(D3DTS_PROJECTION, &projectionMatrix);
}

// This touches only the cache, so the next scene, blend and bindings are all sent to the device
// again.
void BatcherDX8::forgetDeviceState() {
    currentTarget = nullptr;
    targetStateKnown = false;
    bound = nullptr;
    bound2 = nullptr;
    blend = unknownBlendMode;
}

// This makes no device call. With the pointer dropped, draws are ignored until beginScene locks
// the buffer again.
void BatcherDX8::startOver(int width, int height) {
    lockedVertices = nullptr;
    setProjection(width, height);
    setIdentity(viewMatrix);
}

bool BatcherDX8::beginScene(EngineTarget* target, const ScreenDX8& screen) {
    IDirect3DDevice8* const d = device();
    // The target is set up again only when it differs or the cached state is unknown.
    if (target != currentTarget || !targetStateKnown) {
        IDirect3DSurface8* colour = screen.colour;
        IDirect3DSurface8* depth = screen.depth;
        IDirect3DSurface8* level0 = nullptr;
        if (target != nullptr) {
            if (target->texture == nullptr ||
                FAILED(target->texture->GetSurfaceLevel(0, &level0))) {
                log.fail("Gfx_BeginScene: Can't set render target");
                return false;
            }
            colour = level0;
            depth = target->depth;
        }
        // GetSurfaceLevel added a reference, which is dropped on both the failure and success
        // paths.
        if (FAILED(d->SetRenderTarget(colour, depth))) {
            if (level0 != nullptr) {
                level0->Release();
            }
            log.fail("Gfx_BeginScene: Can't set render target");
            return false;
        }
        if (level0 != nullptr) {
            level0->Release();
        }
        // Depth testing is on only when the target has a depth surface or, for the screen, when
        // the screen has a depth buffer.
        const bool useDepth = target != nullptr ? target->depth != nullptr : screen.depthBuffer;
        d->SetRenderState(D3DRS_ZENABLE, useDepth ? D3DZB_TRUE : D3DZB_FALSE);
        if (target != nullptr) {
            setProjection(target->width, target->height);
        } else {
            setProjection(screen.width, screen.height);
        }
        d->SetTransform(D3DTS_PROJECTION, &projectionMatrix);
        setIdentity(viewMatrix);
        d->SetTransform(D3DTS_VIEW, &viewMatrix);
        currentTarget = target;
        targetStateKnown = true;
    }

    d->BeginScene();
    BYTE* vertices = nullptr;
    // Offset and size 0 lock the whole buffer, so each batch is written from the start; if the
    // lock fails the scene is ended and nothing is drawn.
    if (FAILED(vertexBuffer->Lock(0, 0, &vertices, 0))) {
        d->EndScene();
        return false;
    }
    lockedVertices = reinterpret_cast<EngineVertex*>(vertices);
    return true;
}

void BatcherDX8::endScene() {
    // The queued primitives are drawn and the buffer is left unlocked, so draws made before the
    // next beginScene are dropped.
    flush(true);
    device()->EndScene();
}

void BatcherDX8::forgetTarget(const EngineTarget* target) {
    if (currentTarget == target) {
        // The device still draws into the freed surface: the next scene must
        // set its target even when that is the screen.
        currentTarget = nullptr;
        targetStateKnown = false;
    }
}

// Anything already queued is drawn first, so it lies under the clear.
void BatcherDX8::clear(uint32_t colour, const ScreenDX8& screen) {
    IDirect3DDevice8* const d = device();
    if (d == nullptr) {
        return;
    }
    if (primitiveCount > 0) {
        flush(false); // what was drawn before the clear lies under it
    }
    const bool useDepth =
        currentTarget != nullptr ? currentTarget->depth != nullptr : screen.depthBuffer;
    // The device clears only the viewport; a clip rectangle must not limit the clear.
    D3DVIEWPORT8 clip;
    d->GetViewport(&clip);
    // For example, with a clip viewport of 100 x 50 at (10, 20) the viewport is widened to the
    // whole target for the clear and then put back.
    D3DVIEWPORT8 whole = clip;
    whole.X = 0;
    whole.Y = 0;
    whole.Width =
        static_cast<DWORD>(currentTarget != nullptr ? currentTarget->width : screen.width);
    whole.Height =
        static_cast<DWORD>(currentTarget != nullptr ? currentTarget->height : screen.height);
    d->SetViewport(&whole);
    d->Clear(0, nullptr, D3DCLEAR_TARGET | (useDepth ? D3DCLEAR_ZBUFFER : 0), colour, 1.0f, 0);
    d->SetViewport(&clip);
}

// With D3DX row vectors, a point is flipped in y, then shifted by (-0.5, height + 0.5), then
// mapped from 0..width and 0..height onto -1..1. With height 600, y = 0 becomes 600.5 near the top
// and y = 600 becomes 0.5 near the bottom, so y grows downward and pixel centres meet texel
// centres.
void BatcherDX8::setProjection(int width, int height) {
    D3DXMATRIX scaling;
    D3DXMATRIX translation;
    D3DXMATRIX ortho;
    D3DXMatrixScaling(&scaling, 1.0f, -1.0f, 1.0f);
    D3DXMatrixTranslation(&translation, -0.5f, static_cast<float>(height) + 0.5f, 0.0f);
    D3DXMatrixOrthoOffCenterLH(&ortho, 0.0f, static_cast<float>(width), 0.0f,
                               static_cast<float>(height), 0.0f, 1.0f);
    D3DXMATRIX product;
    D3DXMatrixMultiply(&product, &scaling, &translation);
    D3DXMatrixMultiply(&product, &product, &ortho);
    projectionMatrix = product;
}

// Queued primitives are drawn first, so they keep the old filter.
void BatcherDX8::setFiltering(bool linear) {
    if (device() != nullptr) {
        flush(false);
        const DWORD filter = linear ? D3DTEXF_LINEAR : D3DTEXF_POINT;
        device()->SetTextureStageState(0, D3DTSS_MAGFILTER, filter);
        device()->SetTextureStageState(0, D3DTSS_MINFILTER, filter);
    }
}

// Queued primitives are drawn first, so they keep the old addressing.
void BatcherDX8::setAddressing(bool clamp) {
    if (device() != nullptr) {
        flush(false);
        const DWORD address = clamp ? D3DTADDRESS_CLAMP : D3DTADDRESS_WRAP;
        device()->SetTextureStageState(0, D3DTSS_ADDRESSU, address);
        device()->SetTextureStageState(0, D3DTSS_ADDRESSV, address);
    }
}

// For quads, count is a number of quads: 10 quads draw 40 vertices as 20 indexed triangles, and
// countDraw is given the triangle count.
void BatcherDX8::drawPrimitives(D3DPRIMITIVETYPE type, UINT count, bool indexed) {
    if (indexed) {
        device()->DrawIndexedPrimitive(type, 0, count * 4, 0, count * 2);
        graphics.countDraw(count * 2);
    } else {
        device()->DrawPrimitive(type, 0, count);
        graphics.countDraw(count);
    }
}

// This does nothing while no buffer is locked. The buffer is unlocked before drawing because
// Direct3D does not draw from a locked buffer.
void BatcherDX8::flush(bool endOfScene) {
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
    // After drawing, the buffer is locked again from its start; if that fails, later draws are
    // ignored until beginScene locks it again.
    BYTE* vertices = nullptr;
    lockedVertices = SUCCEEDED(vertexBuffer->Lock(0, 0, &vertices, 0))
                         ? reinterpret_cast<EngineVertex*>(vertices)
                         : nullptr;
}

void BatcherDX8::applyBlend(int mode) {
    IDirect3DDevice8* const d = device();
    // Blending and alpha testing are switched together, and only when the opaque bit changes or
    // the device state is unknown.
    if (blend == unknownBlendMode || ((mode ^ blend) & EngineBlendOpaque)) {
        const BOOL blending = (mode & EngineBlendOpaque) ? FALSE : TRUE;
        d->SetRenderState(D3DRS_ALPHABLENDENABLE, blending);
        d->SetRenderState(D3DRS_ALPHATESTENABLE, blending);
    }
    // In an explicit mode the two blend factors come from the mode itself.
    if (mode & EngineBlendExplicit) {
        d->SetRenderState(D3DRS_SRCBLEND, explicitSourceFactor(mode));
        d->SetRenderState(D3DRS_DESTBLEND, explicitDestFactor(mode));
        d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE);
        d->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        d->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_CURRENT);
    } else {
        d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        // After an explicit mode, or with nothing recorded yet, the recorded bits
        // 1, 2 and 4 say nothing about the device: set all three.
        const bool unknown = blend == unknownBlendMode || (blend & EngineBlendExplicit);
        // Only changed bits are sent: going from alpha plus depth write to alpha alone sets only
        // the z-write state. Without the alpha bit the destination factor is ONE, which adds the
        // source to what is already drawn.
        const int changed = unknown ? ~0 : mode ^ blend;
        if (changed & EngineBlendAlpha) {
            d->SetRenderState(D3DRS_DESTBLEND,
                              (mode & EngineBlendAlpha) ? D3DBLEND_INVSRCALPHA : D3DBLEND_ONE);
        }
        if (changed & EngineBlendDepthWrite) {
            d->SetRenderState(D3DRS_ZWRITEENABLE, (mode & EngineBlendDepthWrite) ? TRUE : FALSE);
        }
        if (changed & EngineBlendColourAdd) {
            d->SetTextureStageState(0, D3DTSS_COLOROP,
                                    (mode & EngineBlendColourAdd) ? D3DTOP_ADD : D3DTOP_MODULATE);
        }
        // Stage 1 always multiplies its texture by the result of stage 0.
        d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE);
        d->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        d->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_CURRENT);
        d->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        d->SetTextureStageState(1, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        d->SetTextureStageState(1, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
    }
    blend = mode;
}

// The cache is updated even without a device; stage 0 is recorded in bound and any other stage in
// bound2.
void BatcherDX8::bindTexture(DWORD stage, IDirect3DTexture8* texture) {
    if (device() != nullptr) {
        device()->SetTexture(stage, texture);
    }
    (stage == 0 ? bound : bound2) = texture;
}

void BatcherDX8::unbindTexture(EngineTexture handle) {
    IDirect3DTexture8* texture = asTexture(handle);
    if (texture != nullptr && (bound == texture || bound2 == texture)) {
        // The device keeps no reference of ours once the texture is gone.
        flush(false);
        if (bound == texture) {
            bindTexture(0, nullptr);
        }
        if (bound2 == texture) {
            bindTexture(1, nullptr);
        }
    }
}

void BatcherDX8::drawLine(float x1, float y1, float x2, float y2, uint32_t colour, float z) {
    if (lockedVertices == nullptr) {
        return;
    }
    // Lines are drawn with no texture and the default blend, so a batch is cut when either
    // differs, when the type changes or when the batch is full.
    if (primitiveType != EnginePrimLines || primitiveCount >= maxLines || bound != nullptr ||
        bound2 != nullptr || blend != EngineBlendDefault) {
        flush(false);
        primitiveType = EnginePrimLines;
        if (blend != EngineBlendDefault) {
            applyBlend(EngineBlendDefault);
        }
        if (bound != nullptr) {
            bindTexture(0, nullptr);
        }
        if (bound2 != nullptr) {
            bindTexture(1, nullptr);
        }
    }
    // The primitive type constant also serves as the number of vertices per primitive, as these
    // offsets and beginBatch's vertexCapacity / type use it. The zeroing clears the texture
    // coordinates.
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

void BatcherDX8::drawTriangle(const EngineTriangle& triangle) {
    if (lockedVertices == nullptr) {
        return;
    }
    IDirect3DTexture8* texture = asTexture(triangle.texture);
    // Stage 1 is unbound because triangles carry only one texture.
    if (primitiveType != EnginePrimTriangles || primitiveCount >= maxTriangles ||
        texture != bound || triangle.blend != blend) {
        flush(false);
        primitiveType = EnginePrimTriangles;
        if (triangle.blend != blend) {
            applyBlend(triangle.blend);
        }
        if (texture != bound) {
            bindTexture(0, texture);
        }
        if (bound2 != nullptr) {
            bindTexture(1, nullptr);
        }
    }
    memcpy(lockedVertices + primitiveCount * EnginePrimTriangles, triangle.v,
           sizeof(EngineVertex) * 3);
    ++primitiveCount;
}

void BatcherDX8::drawQuad(const EngineQuad& quad) {
    if (lockedVertices == nullptr) {
        return;
    }
    IDirect3DTexture8* texture = asTexture(quad.texture);
    IDirect3DTexture8* texture2 = asTexture(quad.texture2);
    if (primitiveType != EnginePrimQuads || primitiveCount >= maxQuads || texture != bound ||
        texture2 != bound2 || quad.blend != blend) {
        flush(false);
        primitiveType = EnginePrimQuads;
        if (quad.blend != blend) {
            applyBlend(quad.blend);
        }
        if (texture != bound) {
            bindTexture(0, texture);
        }
        if (texture2 != bound2) {
            bindTexture(1, texture2);
        }
    }
    // a and c are the first edge's widths in pixels of the second and first texture, and b and d
    // are the second edge's heights. A 256-wide texture spanning 0 to 0.5 gives c = 128, and a
    // 512-wide second layer spanning 0 to 0.25 gives a = 128, so with scaleX2 at 1 the stage-1 u
    // is scaled by 1.
    if (texture2 != nullptr) {
        const float a = static_cast<float>(TextureRegistryDX8::surfaceWidth(quad.texture2)) *
                        (quad.v[1].tu2 - quad.v[0].tu2);
        const float b = static_cast<float>(TextureRegistryDX8::surfaceHeight(quad.texture2)) *
                        (quad.v[2].tv2 - quad.v[1].tv2);
        const float c = static_cast<float>(TextureRegistryDX8::surfaceWidth(quad.texture)) *
                        (quad.v[1].tu - quad.v[0].tu);
        const float d = static_cast<float>(TextureRegistryDX8::surfaceHeight(quad.texture)) *
                        (quad.v[2].tv - quad.v[1].tv);
        D3DXMATRIX layer;
        D3DXMatrixScaling(&layer, c / a / quad.scaleX2, d / b / quad.scaleY2, 1.0f);
        if (quad.offsetX2 != 0.0f || quad.offsetY2 != 0.0f) {
            // Texture coordinates are (u, v, 1): the third row translates them.
            layer._31 = -quad.offsetX2;
            layer._32 = -quad.offsetY2;
        }
        device()->SetTransform(D3DTS_TEXTURE1, &layer);
    }
    memcpy(lockedVertices + primitiveCount * EnginePrimQuads, quad.v, sizeof(EngineVertex) * 4);
    ++primitiveCount;
}

// It always flushes and returns the start of the buffer for the caller to fill. *maxCount is
// vertexCapacity / type, so a capacity of 4000 vertices allows 1000 quads, and a type of 0 gives
// 0.
EngineVertex* BatcherDX8::beginBatch(int type, EngineTexture texture, EngineTexture texture2,
                                     int mode, int* maxCount) {
    if (lockedVertices == nullptr) {
        return nullptr;
    }
    flush(false);
    primitiveType = type;
    if (mode != blend) {
        applyBlend(mode);
    }
    if (asTexture(texture) != bound) {
        bindTexture(0, asTexture(texture));
        if (asTexture(texture2) != bound2) {
            bindTexture(1, asTexture(texture2));
        }
    }
    if (maxCount != nullptr) {
        *maxCount = type > 0 ? vertexCapacity / type : 0;
    }
    return lockedVertices;
}

void BatcherDX8::setClipRect(int x, int y, int w, int h, const ScreenDX8& screen) {
    IDirect3DDevice8* const d = device();
    if (d == nullptr) {
        return;
    }
    // The clip rectangle is measured against the current target, or against the screen when no
    // target is set.
    const int referenceWidth = currentTarget != nullptr ? currentTarget->width : screen.width;
    const int referenceHeight = currentTarget != nullptr ? currentTarget->height : screen.height;
    const ClipViewport clip = clipViewport(x, y, w, h, referenceWidth, referenceHeight);
    D3DVIEWPORT8 viewport;
    viewport.X = clip.x;
    viewport.Y = clip.y;
    viewport.Width = clip.w;
    viewport.Height = clip.h;
    viewport.MinZ = 0.0f;
    viewport.MaxZ = 1.0f;
    // Queued primitives are drawn before the viewport changes, so they keep the old clip.
    flush(false);
    d->SetViewport(&viewport);

    D3DXMATRIX scaling;
    D3DXMATRIX translation;
    D3DXMATRIX ortho;
    // The same flip and half-pixel shift as setProjection are used, but the range covers only the
    // viewport. With the range running from -(y + h) to -y, y = clip.y lands at the viewport's
    // top, and the caller's coordinates stay in target pixels.
    D3DXMatrixScaling(&scaling, 1.0f, -1.0f, 1.0f);
    D3DXMatrixTranslation(&translation, -0.5f, 0.5f, 0.0f);
    D3DXMatrixOrthoOffCenterLH(
        &ortho, static_cast<float>(clip.x), static_cast<float>(clip.x + clip.w),
        -static_cast<float>(clip.y + clip.h), -static_cast<float>(clip.y), 0.0f, 1.0f);
    D3DXMATRIX product;
    D3DXMatrixMultiply(&product, &scaling, &translation);
    D3DXMatrixMultiply(&product, &product, &ortho);
    projectionMatrix = product;
    d->SetTransform(D3DTS_PROJECTION, &projectionMatrix);
}

void BatcherDX8::setViewTransform(float x, float y, float dx, float dy, float rotation,
                                  float hscale, float vscale) {
    // A vscale of 0 resets the view to identity.
    if (vscale == 0.0f) {
        setIdentity(viewMatrix);
    } else {
        D3DXMATRIX step;
        D3DXMATRIX product;
        // The picture is scaled and rotated about (x, y) and then moved by (dx, dy). With x = 100,
        // y = 50, dx = 10, dy = 0, scale 2 and no rotation, the point (110, 50) goes to (10, 0),
        // then (20, 0), then (130, 50).
        D3DXMatrixTranslation(&product, -x, -y, 0.0f);
        D3DXMatrixScaling(&step, hscale, vscale, 1.0f);
        D3DXMatrixMultiply(&product, &product, &step);
        D3DXMatrixRotationZ(&step, -rotation);
        D3DXMatrixMultiply(&product, &product, &step);
        D3DXMatrixTranslation(&step, x + dx, y + dy, 0.0f);
        D3DXMatrixMultiply(&product, &product, &step);
        viewMatrix = product;
    }
    // The matrix is kept even without a device. Queued geometry is drawn before the new view is
    // set, so it keeps the old one.
    if (device() != nullptr) {
        flush(false);
        device()->SetTransform(D3DTS_VIEW, &viewMatrix);
    }
}
