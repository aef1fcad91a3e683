/*
 * Copies one decoded frame into a video texture. It clamps the area to the surface and locks it
 * read-write, then picks the scaled, opaque or alpha-keeping conversion. Finally it unlocks and
 * restores the opaque flag, recording lock and conversion as separate timed stages with their byte
 * counts.
 */
#include "pr/PictureUpload.h"

#include "ph/StageTiming.h"
#include "pr/PictureConversion.h"
#include "pr/VideoTexture.h"

#include <algorithm>

namespace pr {

void uploadPicture(VideoTexture& texture, const uint32_t* words) {
    if (words == nullptr) {
        return;
    }
    // Never past the surface, whatever the sizes say.
    const int width = std::min(texture.ImageWidth(), texture.SurfaceWidth());
    const int height = std::min(texture.ImageHeight(), texture.SurfaceHeight());
    if (width <= 0 || height <= 0) {
        return;
    }
    // The lock forgets it; the upload keeps every alpha as it was.
    const bool opaque = texture.HasOpaqueAlpha();
    uint32_t* pixels;
    {
        const ph::StageTimer locking(ph::Stage::LockUnlock);
        pixels = texture.Lock(Rect{0, 0, width, height}, LockReadWrite);
    }
    if (pixels == nullptr) {
        return;
    }
    uint8_t* destination = reinterpret_cast<uint8_t*>(pixels);
    const int pictureWidth = texture.PictureWidth(), pictureHeight = texture.PictureHeight();
    {
        const ph::StageTimer converting(ph::Stage::Convert);
        uint64_t textureBytes = uint64_t(width) * height * 4;
        // Any difference between the picture and the locked area means scaling; otherwise an
        // opaque texture takes the routine that writes whole pixels without reading them.
        if (pictureWidth != width || pictureHeight != height) {
            convertPictureScaled(words, pictureWidth, pictureHeight, destination, texture.Pitch(),
                                 width, height);
            textureBytes *= 2;
        } else if (opaque) {
            convertPictureOpaque(words, width, height, destination, texture.Pitch());
        } else {
            convertPicture(words, width, height, destination, texture.Pitch());
            textureBytes *= 2; // read for their alpha too
        }
        // The count is the picture read plus the texture written, doubled where the texture is
        // counted as read too: a 640 x 480 frame that keeps alpha gives 1228800 + 2457600 bytes.
        ph::addStageBytes(ph::Stage::Convert,
                          uint64_t(pictureWidth) * pictureHeight * 4 + textureBytes);
    }
    const ph::StageTimer unlocking(ph::Stage::LockUnlock);
    ph::addStageBytes(ph::Stage::LockUnlock, uint64_t(width) * height * 4); // what is uploaded
    texture.Unlock();
    texture.SetOpaqueAlpha(opaque);
}

} // namespace pr
