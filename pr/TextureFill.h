#pragma once
// One colour over a texture's whole surface, the part beyond the image
// included. The renderer's white video texture and the movie element's black
// start use it.

#include <cstdint>

namespace pr {

class Texture;

// 32-bit ARGB colours as the fill takes them.
enum : uint32_t { OpaqueBlack = 0xFF000000u, OpaqueWhite = 0xFFFFFFFFu };

// Locks the whole texture for writing and sets every pixel of its surface
// (surface width x surface height) to `argb`; an opaque colour leaves the
// texture known to be opaque (Texture::HasOpaqueAlpha). False when the lock
// is refused; the texture is then left as it was.
bool fillTexture(Texture& texture, uint32_t argb);

} // namespace pr
