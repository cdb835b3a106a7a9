/*
 * Maps the machine name to a row of settings, and each public function returns one field of that
 * row. Nothing is cached: every call asks for the name and searches the table again, so a caller
 * that needs a value often should keep it. Names are compared whole and case-sensitively, and a
 * name found nowhere gets the member defaults of `DeviceClass`.
 */
#include "platform/DeviceCaps.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "platform/Platform.h"

namespace {

/// The defaults are those of a model that no class lists.
struct DeviceClass {
    // Only a view; the arrays below have static storage, so copies of a row stay valid.
    std::span<const std::string_view> models;
    bool effectsOn = true;
    bool shadowsOn = true;
    float renderScale = 1.0f;
    // Level and tier are separate settings and may differ: "AndroidHigh" has level 1 but tier 2.
    int32_t detailLevel = 2;
    int32_t detailTier = 2;
    // Each dropped level halves width and height, so a skip of 2 turns a 1024-texel side into 256.
    int32_t mipSkip = 0;
    int32_t frameRate = 60;
};

constexpr std::string_view kOldestModels[] = {"iPhone1,1", "iPhone1,2", "iPhone2,1", "iPhone3,1", "iPhone3,2",
                                              "iPhone3,3", "iPhone4,1", "iPod1,1",   "iPod2,1",   "iPod3,1",
                                              "iPod4,1",   "iPad1,1",   "iPad1,2",   "iPad2,1",   "iPad2,2",
                                              "iPad2,3",   "iPad2,4",   "iPad2,5",   "iPad2,6",   "iPad2,7"};
constexpr std::string_view kLowEndModels[] = {"iPhone5,1",  "iPhone5,2", "iPhone5,3", "iPhone5,4",  "iPod5,1",
                                              "iPad3,1",    "iPad3,2",   "iPad3,3",   "AppleTV2,1", "AppleTV3,1",
                                              "AppleTV3,2", "i386",      "x86_64",    "AndroidLow"};
constexpr std::string_view kMidRangeModels[] = {"iPad3,4", "iPad3,5", "iPad3,6", "iPad4,1", "iPad4,2", "iPad4,4",
                                                "iPad4,5", "iPad4,6", "iPad4,7", "iPad4,8", "iPad4,9", "AndroidMid"};
constexpr std::string_view kAndroidHighModels[] = {"AndroidHigh"};
constexpr std::string_view kAndroidVeryHighModels[] = {"AndroidVeryHigh"};
constexpr std::string_view kPhone6Models[] = {"iPhone6,1", "iPhone6,2"};
constexpr std::string_view kPhone7Models[] = {"iPhone7,1", "iPhone7,2"};
constexpr std::string_view kPod7Models[] = {"iPod7,1"};
constexpr std::string_view kPad5Models[] = {"iPad5,1", "iPad5,2", "iPad5,3", "iPad5,4"};

// The values are positional and must follow the member order of `DeviceClass`. The first row that
// lists the name wins; no name is in two lists now, so the order of the rows does not matter until
// one is. "iPhone6,1", for example, gets effects but no shadows, full scale, level 1, tier 1, one
// mip level dropped and 30 frames a second.
constexpr DeviceClass kDeviceClasses[] = {
    // Models, effects, shadows, scale, detail level, tier, mip levels dropped, frame rate.
    {kOldestModels, false, false, 0.75f, 0, 0, 2, 30},
    {kLowEndModels, false, false, 0.75f, 0, 0, 1, 30},
    {kMidRangeModels, false, false, 0.75f, 1, 1, 1, 30},
    {kAndroidHighModels, false, true, 1.0f, 1, 2, 0, 60},
    {kAndroidVeryHighModels, false, true, 1.0f, 2, 2, 0, 60},
    {kPhone6Models, true, false, 1.0f, 1, 1, 1, 30},
    {kPhone7Models, true, true, 1.0f, 1, 1, 1, 30},
    {kPod7Models, true, true, 1.0f, 2, 2, 1, 60},
    {kPad5Models, true, true, 1.0f, 2, 2, 0, 30},
};

DeviceClass CurrentClass() {
    const std::string_view model = Platform::GetMachineName();
    for (const DeviceClass& candidate : kDeviceClasses) {
        if (std::find(candidate.models.begin(), candidate.models.end(), model) != candidate.models.end()) {
            return candidate;
        }
    }
    // An unlisted name such as "iPhone8,1" ends here, with effects and shadows on, full scale,
    // level and tier 2, no mip levels dropped and 60 frames a second.
    return {};
}

} // namespace

int32_t DeviceCaps_GetTargetFrameRate() {
    return CurrentClass().frameRate;
}

float DeviceCaps_GetRenderScale() {
    return CurrentClass().renderScale;
}

bool DeviceCaps_DefaultEffectsOn() {
    return CurrentClass().effectsOn;
}

bool DeviceCaps_DefaultShadowsOn() {
    return CurrentClass().shadowsOn;
}

int32_t DeviceCaps_DefaultDetailLevel() {
    return CurrentClass().detailLevel;
}

int32_t DeviceCaps_DetailTier() {
    return CurrentClass().detailTier;
}

int32_t DeviceCaps_TextureMipSkip() {
    return CurrentClass().mipSkip;
}
