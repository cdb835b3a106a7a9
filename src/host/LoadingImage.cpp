/*
 * Holds one picture layer from the first LoadingImage_Show that needs it until LoadingImage_Hide,
 * and draws it over the window. Each showing also raises a request flag, which a caller can clear
 * and read back later to learn whether anything asked in between.
 */
#include "host/LoadingImage.h"

#include "base/StringUtil.h"
#include "desktop/PictureLayer.h"
#include "desktop/Screenshot.h"
#include "host/LoadingScreen.h"
#include "platform/Paths.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

namespace {

std::unique_ptr<Desktop::PictureLayer> gLayer;
std::optional<int32_t> gPictureNumber; ///< From 0; chosen at the first showing.
bool gRequested = false;

} // namespace

void LoadingImage_Show(bool show, float /*progress*/) {
    if (!show) {
        return;
    }
    gRequested = true;
    if (!gPictureNumber) {
        gPictureNumber = std::rand() % kNumLoadingPictures;
    }
    if (gLayer != nullptr) {
        return;
    }
    gLayer = std::make_unique<Desktop::PictureLayer>();
    // Files count from 1, so number 0 loads Loading_Screen_1.png. If the load fails, the empty
    // layer stays and no further try is made until the next hide.
    const std::string name = FormatString("Textures_Shared/menu/Loading_Screen_%d.png", *gPictureNumber + 1);
    if (const auto picture = Desktop::LoadPng(Platform::MatchPathCase(Platform::GetBundlePath(), name))) {
        gLayer->SetPicture(*picture);
    }
}

void LoadingImage_Hide() {
    if (gLayer != nullptr) {
        gLayer.reset();
        // Stepping only when a layer was up keeps repeated hides from skipping pictures; 3 is
        // followed by 0.
        gPictureNumber = (*gPictureNumber + 1) % kNumLoadingPictures;
    }
}

void LoadingImage_ClearRequest() {
    gRequested = false;
}

bool LoadingImage_WasRequested() {
    return gRequested;
}

void LoadingImage_Draw(int windowWidth, int windowHeight) {
    if (gLayer != nullptr) {
        gLayer->Draw(windowWidth, windowHeight, Desktop::PictureFit::Cover);
    }
}
