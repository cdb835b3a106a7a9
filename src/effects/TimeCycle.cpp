/*
 * Works out the light, sky, sun, fog and shadow values of the moment from a table by weather and
 * hour. LoadTable parses the text file into floats, fills the blank hours and packs the result
 * into small integers. Every 16th frame Tick has Interpolate blend four table rows by the clock
 * and the weather, mix in a script's row and store the outcome in the members. The sun's direction
 * comes from the clock alone, and the camera filter and shadow map are updated in the same pass.
 */
#include "effects/TimeCycle.h"

#include "base/Convert.h"
#include "base/FrameTimer.h"
#include "base/Log.h"
#include "base/MathUtil.h"
#include "base/StringUtil.h"
#include "control/camera/Camera.h"
#include "effects/GameClock.h"
#include "effects/marks/GroundShadows.h"
#include "effects/sky/WeatherCycle.h"
#include "platform/FileAccess.h"
#include "render/renderer/AttributeZones.h"
#include "render/renderer/ShadowMap.h"
#include "streaming/cutscene/Cutscene.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>

CTimeCycle* gTimeCycle = nullptr;

namespace {

constexpr const char* kFileName = "Data/TIMECYC.DAT";
constexpr size_t kMaxFileSize = 102400;
constexpr size_t kMaxLineLength = 1023;
constexpr float kBlank = -1.0f; ///< In the file: fill this hour in from its neighbours.

/// Where each thing starts on a line. Colours take three places.
enum Column : size_t {
    Ambient = 0,
    ObjectAmbient = 3,
    FilteredAmbient = 6,
    FilteredObjectAmbient = 9,
    Directional = 12,
    SkyTop = 15,
    SkyBottom = 18,
    SunCore = 21,
    SunCorona = 24,
    SunSize = 27,
    CoronaSize = 28,
    CoronaBrightness = 29,
    ShadowStrength = 30,
    LightShadowStrength = 31,
    PoleShadowStrength = 32,
    FarClip = 33,
    FogStart = 34,
    LightPoolBrightness = 35,
    LowClouds = 36,
    CloudBandTop = 39,
    CloudBandBottom = 42,
    FilterColour = 45,
    WaterColour = 48,
};

bool IsSignedByte(size_t column) {
    return column >= SunSize && column <= CoronaBrightness;
}

// ParseValue multiplies these columns by 10 and ReadRow by 0.1, so one decimal survives the
// integer table: 2.5 is stored as 25. A column added here changes in both places at once.
bool IsInTenths(size_t column) {
    return IsSignedByte(column) || column == LightPoolBrightness;
}

/// The script's rows leave these alone unless they bring a sky of their own.
bool BelongsToSky(size_t column) {
    return (column >= SkyTop && column <= SunSize) || (column >= LowClouds && column < FilterColour) ||
           column >= WaterColour;
}

/// Such values are whole numbers after every blend.
bool IsWholeNumber(size_t column) {
    return (column >= SkyTop && column < SunSize) || (column >= ShadowStrength && column < FarClip) ||
           (column >= LowClouds && column < FilterColour);
}

// Cuts towards zero, so a blend of 99.9 becomes 99.
float Settle(float value, size_t column) {
    return IsWholeNumber(column) ? std::trunc(value) : value;
}

int16_t Pack(float value, size_t column) {
    if (column == FarClip || column == FogStart) {
        // The two distances need the full 16 bits; the other columns are narrowed to a byte first.
        return WrappingCast<int16_t>(value);
    }
    return IsSignedByte(column) ? WrappingCast<int8_t>(value) : WrappingCast<uint8_t>(value);
}

bool ParseValue(std::string_view field, size_t column, float& value) {
    // Only the start of the field has to be a number; characters after it are ignored.
    if (std::from_chars(field.data(), field.data() + field.size(), value).ec != std::errc()) {
        return false;
    }
    // A blank must stay exactly -1 for ValueAt to recognise it, so it is not scaled. In
    // CoronaBrightness -1 is a real value: it becomes -10 here and is read back as -1.
    if (IsInTenths(column) && (value != kBlank || column == CoronaBrightness)) {
        value *= 10.0f;
    }
    return true;
}

using DayColumn = std::array<float, CTimeCycle::kNumHours>;

/// A blank hour lies on the straight line between the nearest hours that have a value, either way round the day.
float ValueAt(const DayColumn& day, size_t hour) {
    const size_t hours = day.size();
    size_t back = 0;
    // Adding hours before subtracting keeps the unsigned index from going below zero at the start
    // of the day.
    while (back < hours && day[(hour + hours - back) % hours] == kBlank) {
        ++back;
    }
    // Either the hour has its own value, or the whole day is blank and the blank itself is
    // returned.
    if (back == 0 || back == hours) {
        return day[hour];
    }
    size_t ahead = 1;
    // This ends at the latest on the hour found behind, so a day with a single value gets that
    // value throughout.
    while (day[(hour + ahead) % hours] == kBlank) {
        ++ahead;
    }
    const float before = day[(hour + hours - back) % hours];
    // With 10 at hour 5, 40 at hour 8 and blanks between, hour 6 has back 1 and ahead 2 and gets
    // 10 + 30 * 1 / 3 = 20.
    return before +
           (day[(hour + ahead) % hours] - before) * static_cast<float>(back) / static_cast<float>(back + ahead);
}

/// Through the day the sun lingers near the horizon and hurries over the top.
float EaseSunTime(float minutes) {
    constexpr float kSunrise = 360.0f;
    constexpr float kNoon = 720.0f;
    constexpr float kSunset = 1080.0f;
    if (minutes >= kSunrise && minutes < kNoon) {
        // At 540 minutes the cosine is that of 45 degrees, which gives about 465, so at 09:00 the
        // sun stands where an even pace would have it at 07:45. The curves meet the plain time at
        // 360, 720 and 1080, so the sun does not jump.
        return kSunrise + 360.0f * (1.0f - std::cos((minutes - kSunrise) * kPi / kNoon));
    }
    if (minutes >= kNoon && minutes < kSunset) {
        return kNoon + 360.0f * std::sin((minutes - kNoon) * kPi / kNoon);
    }
    return minutes;
}

void SetScreenFilter(const CVector& colour) {
    constexpr auto kSecondPlainPreset = static_cast<eFilterPreset>(2);
    CScreenFilter& filter = gCamera.m_screenFilter;
    // Under any other preset the filter's colour is left alone. The table's colour is inverted on
    // the way: 0 becomes 255.
    if (filter.presetIndex == eFilterPreset::None || filter.presetIndex == kSecondPlainPreset) {
        filter.red = SaturatingCast<int32_t>(255.0f - colour.x);
        filter.green = SaturatingCast<int32_t>(255.0f - colour.y);
        filter.blue = SaturatingCast<int32_t>(255.0f - colour.z);
    }
}

} // namespace

bool CTimeCycle::LoadTable() {
    *this = {};
    sunDirections.fill({0.0f, 0.0f, 0.0f, 1.0f});
    // Set before the file is read, so it is also true after a failure; the return value tells the
    // two apart.
    loaded = true;

    const auto text = std::make_unique<char[]>(kMaxFileSize + 1);
    const int64_t size = CFileAccess::ReadWholeFile(kFileName, text.get(), kMaxFileSize + 1, "r");
    if (size < 0) {
        return false;
    }
    const auto staging = std::make_unique<Staging>();
    // Parsing goes to the staging copy, so a file that breaks off halfway leaves the table
    // untouched.
    if (!ParseLines({text.get(), static_cast<size_t>(size)}, *staging)) {
        LogError("%s: needs %zu lines of %zu numbers", kFileName, kNumWeathers * kNumHours, kNumValues);
        return false;
    }
    PackTables(*staging);
    coverCounter = 0;
    return true;
}

bool CTimeCycle::ParseLines(std::string_view text, Staging& staging) {
    // The row only moves on after a line of data, so blank lines and lines that begin with a slash
    // can stand anywhere. Text after the last needed row is not looked at.
    for (size_t row = 0; row < kNumWeathers * kNumHours;) {
        if (text.empty()) {
            return false;
        }
        const std::string_view line = text.substr(0, text.find('\n'));
        // The last line may lack a newline, and the minimum then stops the cut at the end of the
        // text.
        text.remove_prefix(std::min(line.size() + 1, text.size()));
        if (line.empty() || line[0] == '\0' || line[0] == '\r' || line[0] == '/') {
            continue;
        }
        const std::vector<std::string_view> fields = SplitFields(line);
        if (line.size() > kMaxLineLength || fields.size() < kNumValues) {
            return false;
        }
        for (size_t column = 0; column < kNumValues; ++column) {
            // The lines run through all hours of one weather before the next weather begins.
            // Surplus fields on a line are ignored.
            if (!ParseValue(fields[column], column, staging[row / kNumHours][row % kNumHours][column])) {
                return false;
            }
        }
        ++row;
    }
    return true;
}

void CTimeCycle::PackTables(const Staging& staging) {
    for (size_t weather = 0; weather < kNumWeathers; ++weather) {
        for (size_t column = 0; column < kNumValues; ++column) {
            DayColumn day{};
            // Blanks are filled along the day, so one column is gathered over all hours first.
            // ValueAt reads this unfilled copy, and a filled hour never serves as a source for
            // another.
            std::transform(staging[weather].begin(), staging[weather].end(), day.begin(),
                           [column](const Values& row) { return row[column]; });
            for (size_t hour = 0; hour < kNumHours; ++hour) {
                table[weather][hour][column] = Pack(ValueAt(day, hour), column);
            }
        }
    }
}

void CTimeCycle::Tick() {
    constexpr uint32_t kFramesPerInterpolation = 16;
    if (CFrameTimer::frameCounter % kFramesPerInterpolation == 0) {
        Interpolate();
    }
}

void CTimeCycle::Interpolate() {
    constexpr float kFarClipPerCover = 10.15625f;
    Values values = BlendRows();
    if (coverCounter != 0) {
        // Cover can only push the far clip out, never pull it in: a count of 16 guarantees at
        // least 162.5. This precedes the override, which can still blend the distance towards its
        // own row.
        values[FarClip] = std::max(values[FarClip], static_cast<float>(coverCounter) * kFarClipPerCover);
    }
    // MoveSun picks the slot that sunShadows is written to below, and StoreCurrent sets the
    // filterColour that SetScreenFilter takes, so this order matters.
    MoveSun();
    ApplyOverride(values);
    StoreCurrent(values);
    SetScreenFilter(filterColour);

    const CVector& sun = GetSunDirection();
    sunShadows[sunIndex] = CGroundShadows::CalcShadowVectors(sun);
    // At night the sun's z is negative; without its sign the shadow light stays on the same side
    // of the ground.
    ShadowMap_SetLightDirection({sun.x, sun.y, std::abs(sun.z), sun.w});
    CountCover();
}

void CTimeCycle::BeginScriptColourOverride(int32_t row, bool fade) {
    // A row outside the table is ignored and leaves a running override as it is. With a fade the
    // amount starts again from 0, even if another override was showing.
    if (row >= 0 && static_cast<size_t>(row) < kNumHours) {
        overrideRow = row;
        overrideActive = 1;
        overrideAmount = fade ? 0.0f : 1.0f;
    }
}

void CTimeCycle::EndScriptColourOverride(bool fade) {
    // With a fade the amount is left for ApplyOverride to lower, and overrideRow stays valid until
    // it reaches 0. The light direction returns to its default at once.
    overrideActive = 0;
    if (!fade) {
        overrideAmount = 0.0f;
    }
    CWeatherCycle::lightDirection = CWeatherCycle::kDefaultLightDirection;
}

CTimeCycle::Values CTimeCycle::ReadRow(size_t hour, size_t weather) const {
    Values row{};
    for (size_t column = 0; column < kNumValues; ++column) {
        // The remainders let BlendRows ask for the hour after the last one and get the first.
        row[column] = table[weather % kNumWeathers][hour % kNumHours][column] * (IsInTenths(column) ? 0.1f : 1.0f);
    }
    return row;
}

CTimeCycle::Values CTimeCycle::BlendRows() {
    const float late = CGameClock::GetHourFraction();
    const float fresh = CWeatherCycle::interpolation;
    // The four weights add up to 1. A quarter into the hour and halfway between the weathers they
    // are 0.375, 0.125, 0.375 and 0.125.
    lastWeights = {(1.0f - late) * (1.0f - fresh), late * (1.0f - fresh), (1.0f - late) * fresh, late * fresh};
    const auto oldWeather = static_cast<size_t>(CWeatherCycle::oldType);
    const auto newWeather = static_cast<size_t>(CWeatherCycle::newType);
    const Values oldNow = ReadRow(CGameClock::hours, oldWeather);
    const Values oldNext = ReadRow(CGameClock::hours + 1u, oldWeather);
    const Values newNow = ReadRow(CGameClock::hours, newWeather);
    const Values newNext = ReadRow(CGameClock::hours + 1u, newWeather);

    Values values{};
    for (size_t i = 0; i < kNumValues; ++i) {
        values[i] = Settle(lastWeights[0] * oldNow[i] + lastWeights[1] * oldNext[i] + lastWeights[2] * newNow[i] +
                               lastWeights[3] * newNext[i],
                           i);
    }
    return values;
}

void CTimeCycle::MoveSun() {
    const float angle = EaseSunTime(CGameClock::GetTimeInMinutes()) * kTwoPi / CGameClock::kMinutesPerDay;
    sunIndex = (sunIndex + 1) % kNumSunSlots;
    // At noon the angle is pi and z is 1.2 before normalising; at midnight z is -0.8. The added
    // 0.2 keeps the sun a little above the horizon at 06:00 and 18:00.
    sunDirections[sunIndex] = CVector(std::sin(angle), 1.0f, 0.2f - std::cos(angle), 1.0f).Normalised();
}

void CTimeCycle::ApplyOverride(Values& values) {
    constexpr float kFadeSteps = 120.0f;
    constexpr float kLightBoost = 1.15f;
    const float change = CFrameTimer::timeStep / kFadeSteps;
    // Runs once per interpolation, so at a timeStep of 1 a full fade takes about 120 calls, or
    // some 1,920 frames.
    overrideAmount = overrideActive ? std::min(overrideAmount + change, 1.0f) : std::max(overrideAmount - change, 0.0f);
    if (!(overrideAmount > 0.0f)) {
        return;
    }

    // The script's rows are the hours of the Overcast weather, so overrideRow is used as an hour.
    const Values row = ReadRow(static_cast<size_t>(overrideRow), static_cast<size_t>(WeatherType::Overcast));
    // A black sky top means that the row brings no sky, and the weather's own sky columns then
    // stay.
    const bool hasSky = row[SkyTop] != 0.0f || row[SkyTop + 1] != 0.0f || row[SkyTop + 2] != 0.0f;
    for (size_t i = 0; i < kNumValues; ++i) {
        if (hasSky || !BelongsToSky(i)) {
            const float blended = values[i] * (1.0f - overrideAmount) + row[i] * overrideAmount;
            // The boost covers the ambient and directional columns and does not grow with
            // overrideAmount. It can lift a light above 255, so above 1 once stored.
            values[i] = Settle(blended, i) * (i < SkyTop ? kLightBoost : 1.0f);
        }
    }
}

void CTimeCycle::StoreCurrent(const Values& values) {
    const auto triple = [&values](size_t first) {
        return CVector(values[first], values[first + 1], values[first + 2]);
    };
    const auto bytes = [](const CVector& c) {
        return RgbaColour(SaturatingCast<uint8_t>(c.x), SaturatingCast<uint8_t>(c.y), SaturatingCast<uint8_t>(c.z));
    };

    ambient = triple(Ambient) / 255.0f;
    objectAmbient = triple(ObjectAmbient) / 255.0f;
    filteredAmbient = triple(FilteredAmbient) / 255.0f;
    filteredObjectAmbient = triple(FilteredObjectAmbient) / 255.0f;
    directional = triple(Directional) / 255.0f;
    skyTop = bytes(triple(SkyTop));
    skyBottom = bytes(triple(SkyBottom));
    // One part sky top and two parts sky bottom: 90 and 120 give (90 + 240) / 3 = 110.
    fogColour = bytes((triple(SkyTop) + triple(SkyBottom) * 2.0f) / 3.0f);
    sunCore = bytes(triple(SunCore));
    sunCorona = bytes(triple(SunCorona));
    lowClouds = bytes(triple(LowClouds));
    cloudBandTop = bytes(triple(CloudBandTop));
    cloudBandBottom = bytes(triple(CloudBandBottom));
    filterColour = triple(FilterColour);
    waterColour = triple(WaterColour);

    sunSize = values[SunSize];
    coronaSize = values[CoronaSize];
    coronaBrightness = values[CoronaBrightness];
    lightPoolBrightness = values[LightPoolBrightness];
    shadowStrength = SaturatingCast<int16_t>(values[ShadowStrength]);
    lightShadowStrength = SaturatingCast<int16_t>(values[LightShadowStrength]);
    poleShadowStrength = SaturatingCast<int16_t>(values[PoleShadowStrength]);
    farClip = values[FarClip];
    fogStart = values[FogStart];
}

void CTimeCycle::CountCover() {
    constexpr float kSteeplyDown = -0.9f;
    // A camera that looks more than about 64 degrees downwards counts as covered, like a shelter
    // or a running cutscene.
    const bool covered = gCamera.m_matrix.forward.z < kSteeplyDown || CAttributeZones::IsCameraSheltered() ||
                         CAttributeZones::IsPlayerSheltered() || CutsceneRunning;
    // One step per interpolation, so the far clip floor rises and falls gradually. It takes effect
    // from the next pass on.
    coverCounter = std::clamp(coverCounter + (covered ? 1 : -1), 0, kFullCover);
}
