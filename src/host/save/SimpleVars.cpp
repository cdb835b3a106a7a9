/*
 * Carries the game's loose variables between the running game, a flat record and the bytes of a
 * save. One list of fields and offsets drives reading, writing and the test for finite numbers, so
 * the three cannot disagree on the layout. To save, the record is built from the globals and then
 * written. To load, it is read, checked for range and only then restored, because restoring casts
 * values to enums and stores indices without another check. The two directions are not mirror
 * images, as several values are saved but not put back.
 */
#include "host/save/SimpleVars.h"

#include "audio/music/UserMusic.h"
#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/FrameTimer.h"
#include "control/Cheats.h"
#include "control/Pad.h"
#include "control/camera/Camera.h"
#include "control/camera/CameraTypes.h"
#include "effects/GameClock.h"
#include "effects/TimeCycle.h"
#include "effects/sky/WeatherCycle.h"
#include "frontend/Stats.h"
#include "frontend/hud/Radar.h"
#include "frontend/menus/MapView.h"
#include "frontend/menus/Options.h"
#include "frontend/text/TextString.h"
#include "host/LevelState.h"
#include "host/save/SaveFile.h"
#include "world/ZoneTable.h"

#include <cmath>
#include <limits>
#include <type_traits>

namespace {

/// Slower than the slow-clock cheat by far, and still no overflow when multiplied by it.
constexpr uint32_t kMaxMsPerMinute = 3'600'000;
// The highest area number accepted is 255, the largest that one byte holds.
constexpr int32_t kLastArea = std::numeric_limits<uint8_t>::max();

// Starts at 1, which is what a save writes if no save was restored before it.
float gCarriedValue = 1.0f;

/// Calls `visit(offset, field)` for each field, in the order of the file. The bytes between them are zero.
template <class Record, class Visit>
void ForEachField(Record& vars, Visit visit) {
    visit(4, vars.version);
    visit(8, vars.cloudVersion);
    for (size_t i = 0; i < vars.title.size(); ++i) {
        // The 60 characters of two bytes each run from 12 to 132, where the level begins.
        visit(12 + i * sizeof(TextChar), vars.title[i]);
    }
    visit(132, vars.level);
    visit(136, vars.area);
    visit(140, vars.language);
    visit(144, vars.msPerGameMinute);
    visit(148, vars.lastMinuteTime);
    visit(152, vars.hour);
    visit(153, vars.minute);
    visit(154, vars.second);
    visit(156, vars.playTime);
    visit(160, vars.timeScale);
    visit(164, vars.timeStep);
    visit(168, vars.unclampedStep);
    visit(172, vars.carriedValue);
    visit(176, vars.frameCounter);
    visit(180, vars.oldWeather);
    visit(182, vars.newWeather);
    visit(184, vars.forcedWeather);
    visit(188, vars.weatherCycleIndex);
    visit(192, vars.weatherInterpolation);
    visit(196, vars.cameraPosition.x);
    visit(200, vars.cameraPosition.y);
    visit(204, vars.cameraPosition.z);
    visit(208, vars.vehicleZoom);
    visit(212, vars.onFootZoom);
    visit(216, vars.colourOverrideRow);
    visit(220, vars.colourOverrideActive);
    visit(224, vars.colourOverrideAmount);
    visit(228, vars.brightness);
    visit(232, vars.showHud);
    visit(233, vars.hudValues);
    visit(236, vars.radarMode);
    visit(240, vars.screenFilter);
    visit(244, vars.musicVolume);
    visit(248, vars.effectsVolume);
    visit(252, vars.radioStation);
    visit(253, vars.alwaysOne);
    visit(300, vars.padControlMode);
    visit(302, vars.invertLook);
    visit(303, vars.stickDPadSwap);
    visit(304, vars.cheatsUsed);
    visit(305, vars.strongGripCheat);
    visit(306, vars.waypointSet);
    visit(308, vars.waypoint.x);
    visit(312, vars.waypoint.y);
}

// Only the value decides T, and the limits are converted to it. Without that, an unsigned field
// compared with a plain 1 would not compile.
template <class T>
bool IsBetween(T value, std::type_identity_t<T> low, std::type_identity_t<T> high) {
    return value >= low && value <= high;
}

// Integers pass this trivially. It matters for floats with no range of their own, such as the time
// scale and the camera position, where a NaN or an infinity would otherwise get through.
bool AreAllFinite(const SimpleVars& vars) {
    bool finite = true;
    ForEachField(vars, [&](size_t, auto field) { finite = finite && std::isfinite(static_cast<double>(field)); });
    return finite;
}

bool IsSkyInRange(const SimpleVars& vars) {
    return IsWeatherType(vars.oldWeather) && IsWeatherType(vars.newWeather) &&
           (IsWeatherType(vars.forcedWeather) || WeatherType{vars.forcedWeather} == WeatherType::None) &&
           IsBetween(vars.weatherCycleIndex, 0, CWeatherCycle::kCycleLength - 1) &&
           IsBetween(vars.weatherInterpolation, 0.0f, 1.0f) &&
           IsBetween(vars.colourOverrideRow, 0, CTimeCycle::kNumHours - 1) &&
           IsBetween(vars.colourOverrideAmount, 0.0f, 1.0f);
}

void TakeTime(SimpleVars& vars) {
    vars.msPerGameMinute = CGameClock::msPerGameMinute;
    vars.lastMinuteTime = CGameClock::lastMinuteTime;
    vars.hour = CGameClock::hours;
    vars.minute = CGameClock::minutes;
    vars.second = CGameClock::seconds;
    // The total goes into one number: a base of 600000 and a game time of 30000 are saved as
    // 630000. Restoring puts the whole sum into the base.
    vars.playTime = CFrameTimer::playTimeBase + CFrameTimer::gameTime;
    vars.timeScale = CFrameTimer::timeScale;
    vars.timeStep = CFrameTimer::timeStep;
    vars.unclampedStep = CFrameTimer::unclampedStep;
    vars.carriedValue = gCarriedValue;
    vars.frameCounter = CFrameTimer::frameCounter;
}

void TakeView(SimpleVars& vars) {
    vars.oldWeather = static_cast<int16_t>(CWeatherCycle::oldType);
    vars.newWeather = static_cast<int16_t>(CWeatherCycle::newType);
    vars.forcedWeather = static_cast<int16_t>(CWeatherCycle::forcedType);
    vars.weatherCycleIndex = CWeatherCycle::cycleIndex;
    vars.weatherInterpolation = CWeatherCycle::interpolation;
    vars.cameraPosition = gCamera.m_matrix.position;
    vars.vehicleZoom = gCamera.m_vehicleZoom;
    vars.onFootZoom = gCamera.m_onFootZoom;
    vars.colourOverrideRow = gTimeCycle->overrideRow;
    vars.colourOverrideActive = gTimeCycle->overrideActive;
    vars.colourOverrideAmount = gTimeCycle->overrideAmount;
}

void TakeSettings(SimpleVars& vars) {
    vars.language = static_cast<int32_t>(gOptions.language);
    vars.brightness = gOptions.brightness;
    vars.showHud = gOptions.showHud;
    vars.radarMode = gOptions.radarMode;
    vars.screenFilter = gOptions.screenFilter;
    vars.musicVolume = gOptions.musicVolume;
    vars.effectsVolume = gOptions.effectsVolume;
    vars.radioStation = gOptions.radioStation;
    vars.invertLook = gOptions.invertLook;
}

void TakeControls(SimpleVars& vars) {
    vars.padControlMode = static_cast<uint16_t>(CPad::Player().ControlMode);
    vars.stickDPadSwap = CPad::StickDPadSwap;
    vars.cheatsUsed = CCheats::CheatsUsed;
    vars.strongGripCheat = CCheats::strongGripOn;
    // Without a map view or a waypoint the flag stays 0, and restoring then adds no blip.
    if (gMapView != nullptr && gMapView->waypointSet) {
        vars.waypointSet = true;
        vars.waypoint = {gMapView->waypointX, gMapView->waypointY};
    }
}

void RestoreTimer(const SimpleVars& vars) {
    CFrameTimer::playTimeBase = vars.playTime;
    CFrameTimer::timeScale = vars.timeScale;
    CFrameTimer::timeStep = vars.timeStep;
    CFrameTimer::unclampedStep = vars.unclampedStep;
    gCarriedValue = vars.carriedValue;
    CFrameTimer::frameCounter = vars.frameCounter;
}

void RestoreView(const SimpleVars& vars) {
    CWeatherCycle::oldType = WeatherType{vars.oldWeather};
    CWeatherCycle::newType = WeatherType{vars.newWeather};
    CWeatherCycle::forcedType = WeatherType{vars.forcedWeather};
    CWeatherCycle::cycleIndex = vars.weatherCycleIndex;
    CWeatherCycle::interpolation = vars.weatherInterpolation;
    gCamera.m_matrix.position = vars.cameraPosition;
    gCamera.m_vehicleZoom = vars.vehicleZoom;
    // The applied zoom is set along with the chosen one, so that the two agree right after a load.
    gCamera.m_onFootZoom = gCamera.m_onFootZoomApplied = vars.onFootZoom;
    gTimeCycle->overrideRow = vars.colourOverrideRow;
    gTimeCycle->overrideActive = vars.colourOverrideActive;
    gTimeCycle->overrideAmount = vars.colourOverrideAmount;
    // The one option that is put back; the others keep what the player has set on this device.
    gOptions.screenFilter = vars.screenFilter != 0;
}

void RestoreControls(const SimpleVars& vars) {
    // The cast accepts any number, so this relies on IsInRange having bounded the mode.
    CPad::Player().ControlMode = PadControlMode{vars.padControlMode};
    CPad::StickDPadSwap = vars.stickDPadSwap != 0;
    CCheats::strongGripOn = vars.strongGripCheat != 0;
    CCheats::CheatsUsed = vars.cheatsUsed != 0;
}

void RestoreWaypoint(const SimpleVars& vars) {
    if (gMapView != nullptr) {
        gMapView->waypointSet = vars.waypointSet != 0;
        gMapView->waypointX = vars.waypoint.x;
        gMapView->waypointY = vars.waypoint.y;
    }
    // The blip does not depend on the map view, so the radar gets it even when there is none.
    if (vars.waypointSet != 0) {
        CRadar::AddWaypointBlip({vars.waypoint.x, vars.waypoint.y, 0.0f});
    }
}

} // namespace

SimpleVars SimpleVars::Read(std::span<const uint8_t> bytes) {
    std::vector<uint8_t> record(bytes.begin(), bytes.end());
    // Pads a short block with zeros and cuts a long one to 316 bytes, so that every offset in the
    // list can be read. A block that ends at or before byte 144 gets a minute length of 0, which
    // IsInRange refuses.
    record.resize(kSize);
    ByteReader reader(record);
    SimpleVars vars;
    // Naming the field's type makes the reader take exactly as many bytes as the field has.
    ForEachField(vars, [&]<class Field>(size_t offset, Field& field) {
        reader.Seek(offset);
        field = reader.Read<Field>();
    });
    return vars;
}

std::vector<uint8_t> SimpleVars::Write() const {
    ByteWriter writer;
    ForEachField(*this, [&](size_t offset, auto field) {
        // Fills the gap since the last field. After the byte at 253 the writer holds 254 bytes, so
        // 46 zeros come before the field at 300. The subtraction is unsigned and would wrap if an
        // offset were lower than the size so far.
        writer.WriteZeros(offset - writer.Size());
        writer.Write(field);
    });
    return writer.Take();
}

bool SimpleVars::IsInRange() const {
    return AreAllFinite(*this) && IsSkyInRange(*this) && IsBetween(level, kLevelNone, kLevelUnderground) &&
           IsBetween(area, kOutdoorArea, kLastArea) && IsBetween(msPerGameMinute, 1, kMaxMsPerMinute) &&
           IsBetween(vehicleZoom, VehicleZoom::Close, VehicleZoom::Cinematic) &&
           IsBetween(onFootZoom, OnFootZoom::Near, OnFootZoom::Far) &&
           PadControlMode{padControlMode} <= PadControlMode::AlternateHornUp;
}

// The cloud version is left at 0, and the two flags that start as 1 keep that value.
SimpleVars SaveGame_BuildSimpleVars() {
    SimpleVars vars;
    vars.version = kSaveVersion;
    // Until a mission has been passed there is no name to use, so a fixed text key stands as the
    // title.
    TextString::FromAscii(gStats.lastMissionPassed[0] != '\0' ? gStats.lastMissionPassed : "ITBEG", vars.title);
    vars.level = gCurrentLevel;
    vars.area = gCurrentArea;
    TakeTime(vars);
    TakeView(vars);
    TakeSettings(vars);
    TakeControls(vars);
    return vars;
}

// Nothing is checked here, and the time cycle must already exist, as its pointer is used without a
// test.
void SaveGame_RestoreSimpleVars(const SimpleVars& vars) {
    gCurrentLevel = vars.level;
    gCurrentArea = vars.area;
    RestoreTimer(vars);
    RestoreView(vars);
    RestoreControls(vars);
    RestoreWaypoint(vars);
    cCustomSoundTrack::Instance();
    // The clock is reset with the saved minute length first, so that the saved hour and minute are
    // the last things set on it.
    CGameClock::Reset(vars.msPerGameMinute);
    CGameClock::SetTime(vars.hour, vars.minute);
}
