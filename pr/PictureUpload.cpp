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
        if (pictureWidth == width && pictureHeight == height) {
            convertPicture(words, width, height, destination, texture.Pitch());
        } else {
            convertPictureScaled(words, pictureWidth, pictureHeight, destination, texture.Pitch(),
                                 width, height);
        }
        // Words read; texture pixels read for their alpha and written.
        ph::addStageBytes(ph::Stage::Convert, uint64_t(pictureWidth) * pictureHeight * 4 +
                                                  uint64_t(width) * height * 8);
    }
    const ph::StageTimer unlocking(ph::Stage::LockUnlock);
    ph::addStageBytes(ph::Stage::LockUnlock, uint64_t(width) * height * 4); // what is uploaded
    texture.Unlock();
}

} // namespace pr
