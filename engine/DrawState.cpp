/*
 * Works out drawing state from blend-mode bits and clip rectangles without touching a device.
 * firstFactor scans the factor tables that explicitSourceFactor and explicitDestFactor supply.
 * blendForOpaqueTexture adds the opaque bit when a quad cannot let anything under it show, and
 * clipViewport trims a rectangle to a reference area.
 */
#include "engine/DrawState.h"

#include "engine/Engine.h"

namespace {

struct FactorBit {
    int bit;
    uint32_t factor;
};

// The first set bit in table order wins, so a mode with both EngineBlendSrcZero and
// EngineBlendSrcOne gives BlendFactorZero.
uint32_t firstFactor(int blend, const FactorBit* bits, int count, uint32_t fallback) {
    for (int i = 0; i < count; ++i) {
        if (blend & bits[i].bit) {
            return bits[i].factor;
        }
    }
    return fallback;
}

const uint32_t OpaqueAlpha = 0xFF000000u;

} // namespace

int blendForOpaqueTexture(const EngineQuad& quad) {
    // Additive and explicit modes add or weigh the destination whatever the alpha.
    if ((quad.blend & EngineBlendExplicit) || !(quad.blend & EngineBlendAlpha)) {
        return quad.blend;
    }
    for (const EngineVertex& vertex : quad.v) {
        // Only the alpha byte counts: 0xFF808080 is opaque, while 0xFE000000 leaves the mode
        // unchanged.
        if ((vertex.colour & OpaqueAlpha) != OpaqueAlpha) {
            return quad.blend;
        }
    }
    return quad.blend | EngineBlendOpaque;
}

uint32_t explicitSourceFactor(int blend) {
    static const FactorBit bits[] = {
        {EngineBlendSrcZero, BlendFactorZero},
        {EngineBlendSrcOne, BlendFactorOne},
        {EngineBlendSrcColour, BlendFactorSrcColour},
        {EngineBlendSrcInvColour, BlendFactorInvSrcColour},
        {EngineBlendSrcInvAlpha, BlendFactorInvSrcAlpha},
        {EngineBlendSrcDestAlpha, BlendFactorDestAlpha},
        {EngineBlendSrcInvDestAlpha, BlendFactorInvDestAlpha},
        {EngineBlendSrcDestColour, BlendFactorDestColour},
        {EngineBlendSrcInvDestColour, BlendFactorInvDestColour},
    };
    // EngineBlendSrcAlpha has no row here, so on its own it reaches source alpha through the
    // fallback.
    return firstFactor(blend, bits, sizeof(bits) / sizeof(bits[0]), BlendFactorSrcAlpha);
}

uint32_t explicitDestFactor(int blend) {
    static const FactorBit bits[] = {
        {EngineBlendDestZero, BlendFactorZero},
        {EngineBlendDestOne, BlendFactorOne},
        {EngineBlendDestSrcColour, BlendFactorSrcColour},
        {EngineBlendDestInvSrcColour, BlendFactorInvSrcColour},
        {EngineBlendDestSrcAlpha, BlendFactorSrcAlpha},
        {EngineBlendDestDestAlpha, BlendFactorDestAlpha},
        {EngineBlendDestInvDestAlpha, BlendFactorInvDestAlpha},
        {EngineBlendDestDestColour, BlendFactorDestColour},
        {EngineBlendDestInvDestColour, BlendFactorInvDestColour},
    };
    // EngineBlendDestInvSrcAlpha likewise has no row and reaches inverse source alpha through the
    // fallback.
    return firstFactor(blend, bits, sizeof(bits) / sizeof(bits[0]), BlendFactorInvSrcAlpha);
}

ClipViewport clipViewport(int x, int y, int w, int h, int refWidth, int refHeight) {
    if (w == 0) {
        return {0, 0, refWidth, refHeight};
    }
    // Each edge is trimmed to the area: x = -10, w = 50 in a 640-wide area becomes x = 0, w = 40.
    // A rectangle wholly outside ends with a negative size, which the return clamps to 0.
    if (x < 0) {
        w += x;
        x = 0;
    }
    if (y < 0) {
        h += y;
        y = 0;
    }
    if (x + w > refWidth) {
        w = refWidth - x;
    }
    if (y + h > refHeight) {
        h = refHeight - y;
    }
    return {x, y, w < 0 ? 0 : w, h < 0 ? 0 : h};
}
