// One clear day is painted by hand at a few hours; each weather then dulls it and draws the fog in.
#include "base/MathUtil.h"
#include "base/StringUtil.h"
#include "base/Vector.h"
#include "sample/Bundle.h"
#include "sample/sky/Sky.h"

#include <algorithm>

namespace sample {
namespace {

// Serves both as the number of rows written per weather and as the modulus that joins the last key
// hour to the first.
constexpr int kHoursPerDay = 24;

/// Colours run from 0 to 255.
struct Palette {
    // Keys must ascend by hour and the first must be 0, because PaletteAt takes the entry before
    // the first later one.
    int hour = 0;
    CVector ambient;
    CVector sunlight;
    CVector skyTop;
    CVector skyBottom;
    CVector sun;
    CVector clouds;
    CVector water;
    float daylight = 0.0f; ///< 0 to 1.
};

// clang-format off
constexpr Palette kClearDay[] = {
    // hour  ambient          sunlight         sky: top        horizon          sun              clouds           water
    {0,  {40, 42, 56},    {40, 50, 84},    {4, 7, 22},     {20, 28, 56},    {0, 0, 0},       {26, 30, 48},    {16, 30, 52},   0.0f},
    {4,  {40, 42, 56},    {40, 50, 84},    {5, 9, 28},     {26, 32, 62},    {0, 0, 0},       {28, 32, 52},    {16, 30, 52},   0.0f},
    {5,  {46, 46, 66},    {70, 62, 86},    {20, 30, 72},   {120, 84, 96},   {200, 80, 30},   {96, 72, 92},    {32, 46, 72},   0.1f},
    {6,  {76, 66, 70},    {210, 140, 96},  {62, 92, 152},  {250, 166, 112}, {255, 150, 60},  {246, 176, 150}, {70, 90, 116},  0.5f},
    {8,  {98, 94, 92},    {226, 206, 170}, {68, 128, 206}, {196, 212, 222}, {255, 226, 160}, {250, 242, 232}, {62, 130, 160}, 1.0f},
    {12, {104, 103, 100}, {232, 226, 206}, {52, 122, 214}, {176, 212, 238}, {255, 248, 216}, {255, 255, 255}, {58, 140, 172}, 1.0f},
    {16, {102, 98, 92},   {230, 212, 176}, {60, 122, 204}, {196, 212, 224}, {255, 232, 176}, {252, 246, 234}, {60, 134, 164}, 1.0f},
    {18, {90, 74, 66},    {232, 152, 88},  {70, 96, 160},  {255, 170, 96},  {255, 140, 44},  {252, 182, 134}, {84, 104, 124}, 0.7f},
    {19, {64, 54, 68},    {140, 88, 84},   {40, 46, 108},  {216, 104, 84},  {240, 80, 24},   {170, 100, 112}, {56, 62, 96},   0.3f},
    {20, {44, 44, 66},    {58, 56, 88},    {14, 20, 56},   {72, 56, 96},    {0, 0, 0},       {58, 52, 80},    {26, 38, 66},   0.05f},
    {22, {40, 42, 56},    {40, 50, 84},    {4, 7, 22},     {22, 28, 58},    {0, 0, 0},       {26, 30, 48},    {16, 30, 52},   0.0f},
};
// clang-format on

struct Weather {
    // Reaches the output only in the comment line above the weather's rows.
    const char* name = nullptr;
    // 0 leaves a colour's hue alone and 1 replaces it with bluish grey; a value below 0 pushes the
    // blend the other way, away from grey.
    float greyness = 0.0f; ///< How much of the colour is washed out.
    float brightness = 1.0f;
    float sunShare = 1.0f; ///< Of the sun's light, disc and shadows.
    float farClip = 0.0f;
    float fogStart = 0.0f;
};

/// In the order of the game's weather types.
constexpr Weather kWeathers[] = {
    {"Sunny", 0.0f, 1.0f, 1.0f, 900.0f, 260.0f},          {"Cloudy", 0.5f, 0.92f, 0.55f, 760.0f, 160.0f},
    {"Rainy", 0.8f, 0.72f, 0.25f, 560.0f, 60.0f},         {"Foggy", 0.9f, 0.95f, 0.3f, 260.0f, 10.0f},
    {"Extra sunny", -0.08f, 1.0f, 1.0f, 1100.0f, 400.0f}, {"Storm", 0.8f, 0.55f, 0.15f, 460.0f, 30.0f},
    {"Overcast", 0.7f, 0.85f, 0.35f, 700.0f, 120.0f},     {"Wet fog", 0.95f, 0.8f, 0.2f, 220.0f, 10.0f},
};

Palette PaletteAt(int hour) {
    const Palette* after = std::find_if(std::begin(kClearDay), std::end(kClearDay),
                                        [hour](const Palette& key) { return key.hour > hour; });
    const Palette& a = after[-1];
    // After the last key the day wraps to midnight: hour 23 has a = 22 and b = 0, the span is (0 -
    // 22 + 24) % 24 = 2, and t is 0.5. Without the modulus the span would be negative.
    const Palette& b = after == std::end(kClearDay) ? kClearDay[0] : *after;
    const float t =
        static_cast<float>(hour - a.hour) / static_cast<float>((b.hour - a.hour + kHoursPerDay) % kHoursPerDay);
    return {hour,
            Lerp(a.ambient, b.ambient, t),
            Lerp(a.sunlight, b.sunlight, t),
            Lerp(a.skyTop, b.skyTop, t),
            Lerp(a.skyBottom, b.skyBottom, t),
            Lerp(a.sun, b.sun, t),
            Lerp(a.clouds, b.clouds, t),
            Lerp(a.water, b.water, t),
            Lerp(a.daylight, b.daylight, t)};
}

// Clamping matters because dulling can overshoot: white noon clouds in "Foggy" reach a blue of
// about 259.7. The trailing spaces let the triples be joined directly.
std::string Colour(const CVector& colour) {
    const auto channel = [](float value) { return std::clamp(value, 0.0f, 255.0f); };
    return FormatString("%.0f %.0f %.0f  ", channel(colour.x), channel(colour.y), channel(colour.z));
}

// Builds one row of 52 numbers whose meaning lies in their position alone, so the order of the
// appends must stay.
std::string Line(const Palette& palette, const Weather& weather) {
    const auto dulled = [&weather](const CVector& colour) {
        // The grey is the mean of the channels, tinted slightly towards blue; brightness is
        // applied after the blend.
        const float grey = (colour.x + colour.y + colour.z) / 3.0f;
        return Lerp(colour, CVector(grey, grey * 1.02f, grey * 1.08f), weather.greyness) * weather.brightness;
    };
    // Ambient takes only 60% of the dulling, so shaded places stay readable: a brightness of 0.55
    // alone would lower it to 0.4 + 0.6 * 0.55 = 0.73.
    const CVector ambient = Lerp(palette.ambient, dulled(palette.ambient), 0.6f);
    const std::string ambients = Colour(ambient) + Colour(ambient * 0.7f);
    const CVector clouds = dulled(palette.clouds);
    const float sunShadow = palette.daylight * weather.sunShare;

    // The ambient pair is written twice. Sunlight is scaled by the sun's share rather than dulled,
    // so it keeps its hue.
    std::string line = ambients + ambients + Colour(palette.sunlight * weather.sunShare);
    line += Colour(dulled(palette.skyTop)) + Colour(dulled(palette.skyBottom));
    // Squaring the share makes the second sun colour fade faster than the first: at 0.55 they are
    // scaled by about 0.09 and 0.55.
    line += Colour(palette.sun * weather.sunShare) + Colour(palette.sun * (0.3f * Square(weather.sunShare)));
    line += FormatString("%.1f 1.0 %.1f  ", 1.9f - 0.9f * palette.daylight, 1.0f - 0.7f * palette.daylight);
    // The outer two follow the sun's strength, the middle one daylight alone: "Sunny" gives 180 0
    // 130 at noon and 90 120 0 at midnight, "Foggy" 117 0 39 at noon.
    line += FormatString("%.0f %.0f %.0f  ", 90.0f + 90.0f * sunShadow, 120.0f * (1.0f - palette.daylight),
                         130.0f * sunShadow);
    // Both distances depend on the weather only, not on the hour.
    line += FormatString("%.0f %.0f %.1f  ", weather.farClip, weather.fogStart, 1.0f - 0.8f * palette.daylight);
    line += Colour(clouds * 0.3f) + Colour(clouds) + Colour(Lerp(clouds, dulled(palette.skyBottom), 0.5f) * 0.85f);
    return line + Colour({}) + Colour(dulled(palette.water)) + "255\n";
}

} // namespace

void AddTimeCycle(Bundle& bundle) {
    std::string file;
    // Eight weathers of 24 rows each, hours ascending, make 192 rows; reordering either loop would
    // assign rows to the wrong weather or hour.
    for (const Weather& weather : kWeathers) {
        file += FormatString("// %s\n", weather.name);
        for (int hour = 0; hour < kHoursPerDay; ++hour) {
            file += Line(PaletteAt(hour), weather);
        }
    }
    bundle.AddFile("Data/TIMECYC.DAT", ToBytes(file));
}

} // namespace sample
