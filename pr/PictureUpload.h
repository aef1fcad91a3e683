#pragma once
// A decoded frame into a video texture: the lock, the conversion of every
// row at the lock's pitch, the unlock. Portable; every video texture's
// UploadFrame runs it, so that the rule is tested natively too.

#include <cstdint>

namespace pr {

class VideoTexture;

// Converts the texture's picture (PictureWidth() x PictureHeight() packed
// words) into the top-left ImageWidth() x ImageHeight() area, scaled down
// when the image is smaller, alpha kept (and a texture known to be opaque
// stays so). Locks only that area: devices upload what was locked. Nothing
// happens when the lock is refused.
void uploadPicture(VideoTexture& texture, const uint32_t* words);

} // namespace pr
