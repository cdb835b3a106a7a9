/*
 * Paints and packs the pictures, the short film and the textures that are needed without a level.
 * Fallback textures go into the bundle first; then one skyline for each loading picture is painted
 * and written as a loose PNG. The dusk skyline is used twice, as a loading picture and as the
 * backdrop of the intro, where a trawler crosses it to the sound of a chime computed sample by
 * sample.
 */
#include "sample/shell/ShellContent.h"

#include "base/Convert.h"
#include "base/StringUtil.h"
#include "host/LoadingScreen.h"
#include "sample/Bundle.h"
#include "sample/shell/Skyline.h"
#include "sample/writers/MovieWriter.h"
#include "sample/writers/PngWriter.h"
#include "sample/writers/PvrWriter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sample {
namespace {

constexpr int kPictureWidth = 854;
constexpr int kPictureHeight = 480;
constexpr int kIntroSeconds = 3;
constexpr float kIntroFadeSeconds = 0.5f;

Image PaintMissingTexture() {
    // Squares of four pixels: x / 4 + y / 4 is even on the magenta ones and odd on the dark ones.
    return Image::Generate(16, 16, [](int x, int y) {
        return (x / 4 + y / 4) % 2 == 0 ? RgbaColour(255, 0, 255) : RgbaColour(32, 32, 32);
    });
}

/// What paintwork mirrors: a bright sky with bands of cloud, over dark ground.
Image PaintVehicleEnvironment() {
    return Image::Generate(128, 128, [](int x, int y) {
        const float around = 2.0f * std::numbers::pi_v<float> * static_cast<float>(x) / 128.0f;
        // Two whole waves fit into the width, so the left and right edges meet without a seam. The
        // share of y slants the bands.
        const float cloud = 22.0f * std::sin(2.0f * around + static_cast<float>(y) / 5.0f);
        // The sky brightens from 120 at the top to 183 above the horizon, give or take 22 for
        // cloud. The ground starts at 48 and darkens to about 16.
        const auto level = SaturatingCast<uint8_t>(y < 64 ? static_cast<float>(120 + y) + cloud
                                                          : static_cast<float>(110 - y) / 2.0f + 25.0f);
        return RgbaColour(level, level, SaturatingCast<uint8_t>(static_cast<float>(level) * 1.15f));
    });
}

void AddFallbackTextures(Bundle& bundle) {
    bundle.AddFile("Textures_Shared/null_texture_white.png", WritePng(Image(4, 4, {255, 255, 255})));
    bundle.AddFile("Textures_Shared/DontShip/missing_texture.png", WritePng(PaintMissingTexture()));
    bundle.AddFile("Textures_PVR_LOD/DontShip/missing_texture.pvr", WritePvr(PaintMissingTexture()));
    bundle.AddFile("Textures_PVR/generic/xv_vehicleenv128.pvr", WritePvr(PaintVehicleEnvironment()));
}

/// Three bells, one after the other.
float RingChime(float seconds) {
    constexpr float kPitches[] = {293.66f, 440.0f, 369.99f};
    constexpr float kInterval = 0.45f;
    float sound = 0.0f;
    // The bells strike at 0.45, 0.9 and 1.35 seconds. One whose age is not yet above zero adds
    // nothing.
    float age = seconds - kInterval;
    for (const float pitch : kPitches) {
        if (age > 0.0f) {
            const float angle = 2.0f * std::numbers::pi_v<float> * pitch * age;
            // Each bell fades by itself and reaches at most 0.26, so the three together stay below
            // 0.78. The overtone at 2.76 times the pitch is not a whole multiple, which makes it
            // sound like metal.
            sound += 0.2f * std::exp(-2.8f * age) * (std::sin(angle) + 0.3f * std::sin(2.76f * angle));
        }
        age -= kInterval;
    }
    return sound;
}

/// A trawler comes home across the picture.
Bytes WriteIntro(const Image& harbour) {
    const Image trawler = PaintTrawler(120);
    Movie movie{.width = harbour.Width(), .height = harbour.Height(), .sound = RingChime};
    movie.frameCount = kIntroSeconds * movie.framesPerSecond;
    // Holds references to the harbour and the trawler, so the movie must be written before this
    // function returns.
    movie.paint = [&](float seconds) {
        // Brightness climbs from 0 to 1 in the first half second and falls again in the last: 0.25
        // seconds gives 0.5, and 2.9 gives 0.2.
        MovieFrame frame{harbour, std::min({seconds, kIntroSeconds - seconds, kIntroFadeSeconds}) / kIntroFadeSeconds};
        frame.picture.Draw(trawler, 180 + SaturatingCast<int>(std::round(48.0f * seconds)), 320);
        return frame;
    };
    return WriteMovie(movie);
}

} // namespace

void AddShellContent(Bundle& bundle) {
    AddFallbackTextures(bundle);
    // The number is used as a TimeOfDay, which has four values, so the count must not exceed four.
    // The intro is written only if the loop gets as far as Dusk, the third.
    for (int number = 0; number < kNumLoadingPictures; ++number) {
        const auto time = static_cast<TimeOfDay>(number);
        const Image picture = PaintSkyline(kPictureWidth, kPictureHeight, time);
        // Loose, because the host reads these by their paths on the disk.
        bundle.AddLooseFile(FormatString("Textures_Shared/menu/Loading_Screen_%d.png", number + 1), WritePng(picture));
        if (time == TimeOfDay::Dusk) {
            bundle.AddLooseFile("Movies/NTR_INTRO_1080.m4v", WriteIntro(picture));
        }
    }
}

} // namespace sample
