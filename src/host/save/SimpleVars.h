#pragma once

#include "base/Vector.h"
#include "frontend/text/TextString.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

/// The first block of a save: the game's loose variables. Those marked "written only" are never restored.
struct SimpleVars {
    static constexpr size_t kSize = 316;
    /// Bytes up to the end of the title, which is all that the list of slots needs.
    static constexpr size_t kHeadSize = 132;
    static constexpr size_t kTitleLength = 60;

    /// Whatever a short record lacks is zero.
    static SimpleVars Read(std::span<const uint8_t> bytes);
    std::vector<uint8_t> Write() const;

    /// Whether the game can take everything that is restored.
    bool IsInRange() const;

    uint32_t version = 0;
    int32_t cloudVersion = 0;                   ///< Of the cloud's copy once this is uploaded; 0 for a local slot.
    std::array<TextChar, kTitleLength> title{}; ///< A text key, so that the title follows the language.
    int32_t level = 0;
    int32_t area = 0;
    int32_t language = 0; ///< Written only.

    uint32_t msPerGameMinute = 0;
    uint32_t lastMinuteTime = 0; ///< Written only.
    uint8_t hour = 0;
    uint8_t minute = 0;
    uint16_t second = 0;   ///< Written only.
    uint32_t playTime = 0; ///< Milliseconds, over all sittings.
    float timeScale = 0.0f;
    float timeStep = 0.0f;
    float unclampedStep = 0.0f;
    float carriedValue = 0.0f; ///< Passed from one save to the next; the game has no use for it.
    uint32_t frameCounter = 0;

    int16_t oldWeather = 0;
    int16_t newWeather = 0;
    int16_t forcedWeather = 0;
    int32_t weatherCycleIndex = 0;
    float weatherInterpolation = 0.0f;

    CVector cameraPosition;
    int32_t vehicleZoom = 0;
    int32_t onFootZoom = 0;

    int32_t colourOverrideRow = 0;
    int32_t colourOverrideActive = 0;
    float colourOverrideAmount = 0.0f;

    // The settings. All but the screen filter are written only.
    int32_t brightness = 0;
    uint8_t showHud = 0;
    uint8_t hudValues = 1; ///< The front end's HUD-values flag, which nothing changes after start.
    int32_t radarMode = 0;
    uint8_t screenFilter = 0;
    int32_t musicVolume = 0;
    int32_t effectsVolume = 0;
    uint8_t radioStation = 0;
    uint8_t alwaysOne = 1;
    uint8_t invertLook = 0;

    uint16_t padControlMode = 0;
    uint8_t stickDPadSwap = 0;
    uint8_t cheatsUsed = 0;
    uint8_t strongGripCheat = 0;

    uint8_t waypointSet = 0;
    CVector2D waypoint;
};

/// Takes the record from the running game.
SimpleVars SaveGame_BuildSimpleVars();
/// The record must be in range.
void SaveGame_RestoreSimpleVars(const SimpleVars& vars);
