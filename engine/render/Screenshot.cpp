/*
 * Draws the screens into a new image in memory, cleared to an opaque background first, and can
 * hand it to writePng.
 */
#include "engine/render/Screenshot.h"

#include <algorithm>

#include "engine/core/ScreenRunner.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/PngFile.h"
#include "engine/render/SoftwareCanvas.h"

namespace engine {

Strong<Image> drawScreen(const ScreenRunner& screens) {
    const Size frame = screens.frameSize();
    auto image = makeStrong<Image>(std::max(1, int(frame.width)), std::max(1, int(frame.height)),
                                   "screenshot");
    const Size visible = screens.visibleSize();
    // Scale is frame pixels per visible unit: 1920 over 960 gives 2. No visible width gives 1,
    // avoiding a division by zero.
    SoftwareCanvas canvas(*image, visible.width > 0 ? frame.width / visible.width : 1.0f);
    canvas.clear(FrameRenderer::kBackground, 255);
    screens.draw(canvas);
    return image;
}

bool saveScreenshot(const ScreenRunner& screens, const std::string& path) {
    return writePng(*drawScreen(screens), path);
}

}  // namespace engine
