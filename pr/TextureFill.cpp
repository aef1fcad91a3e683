#include "pr/TextureFill.h"

#include "pr/Texture.h"

#include <algorithm>

namespace pr {

bool fillTexture(Texture& texture, uint32_t argb) {
    uint32_t* pixels = texture.Lock(Rect(), LockReadWrite);
    if (pixels == nullptr) {
        return false;
    }
    // Pixels are B G R A in memory: the little-endian word 0xAARRGGBB.
    uint8_t* row = reinterpret_cast<uint8_t*>(pixels);
    for (int y = 0; y < texture.SurfaceHeight(); ++y, row += texture.Pitch()) {
        uint32_t* first = reinterpret_cast<uint32_t*>(row);
        std::fill(first, first + texture.SurfaceWidth(), argb);
    }
    texture.Unlock();
    texture.SetOpaqueAlpha((argb & OpaqueBlack) == OpaqueBlack);
    return true;
}

} // namespace pr
