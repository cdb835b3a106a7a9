#pragma once

#include "base/RgbaColour.h"
#include "base/Vector.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

/// Which way the sun's shadows fall, as half-extents on the ground.
struct SunShadowVectors {
    CVector2D front;
    CVector2D side;
    CVector2D back;
};

/// The colours and distances of the scene at the present hour and weather. Plain data, so a snapshot can hold it.
class CTimeCycle {
public:
    static constexpr size_t kNumValues = 52; ///< On a line of the file.
    static constexpr size_t kNumHours = 24;
    static constexpr size_t kNumWeathers = 8;
    static constexpr size_t kNumSunSlots = 16;
    static constexpr int32_t kFullCover = 64;

    /// Reads "Data/TIMECYC.DAT". False, after a line in the log, when it is missing or damaged.
    bool LoadTable();
    /// Interpolates on one frame in sixteen.
    void Tick();
    void Interpolate();

    /// Blends in one of the script's rows, 0 to 23; any other row is ignored.
    void BeginScriptColourOverride(int32_t row, bool fade);
    void EndScriptColourOverride(bool fade);

    /// Opaque; between the sky's colours at the top and at the horizon.
    RgbaColour GetFogColour() const { return fogColour; }
    /// A unit vector towards the sun.
    const CVector& GetSunDirection() const { return sunDirections[sunIndex]; }
    const SunShadowVectors& GetSunShadow() const { return sunShadows[sunIndex]; }

    // Lights: red, green and blue, 0 to 1.
    CVector ambient;
    CVector objectAmbient;   ///< For vehicles and objects.
    CVector filteredAmbient; ///< These two replace the others while the screen filter is on.
    CVector filteredObjectAmbient;
    CVector directional;

    RgbaColour skyTop;
    RgbaColour skyBottom;
    RgbaColour sunCore;
    RgbaColour sunCorona;
    RgbaColour lowClouds;
    RgbaColour cloudBandTop;
    RgbaColour cloudBandBottom;
    RgbaColour fogColour{0, 0, 0};
    CVector filterColour; ///< 0 to 255.
    CVector waterColour;  ///< 0 to 255.

    float sunSize = 0.0f;
    float coronaSize = 0.0f;       ///< Scales every corona.
    float coronaBrightness = 0.0f; ///< Of lamps and traffic lights.
    float lightPoolBrightness = 0.0f;
    int16_t shadowStrength = 0;      ///< Of the ground shadows of peds, vehicles and objects, 0 to 255.
    int16_t lightShadowStrength = 0; ///< Of the shadows that point lights cast of the player's vehicle.
    int16_t poleShadowStrength = 0;  ///< Of the sun's shadows of upright lamp posts.
    float farClip = 1000.0f;         ///< World units.
    float fogStart = 0.0f;           ///< World units.

    std::array<CVector, kNumSunSlots> sunDirections{}; ///< A ring; the newest is at `sunIndex`.
    std::array<SunShadowVectors, kNumSunSlots> sunShadows{};
    uint32_t sunIndex = 0;
    int32_t coverCounter = 0; ///< Rises to kFullCover while the sky cannot be seen.

    // The script's override; these three are saved.
    int32_t overrideRow = 0;
    int32_t overrideActive = 0;
    float overrideAmount = 0.0f; ///< 0 to 1.

    /// Of the last blend: the present and the next hour of the old weather, then of the new.
    std::array<float, 4> lastWeights{};
    bool loaded = false; ///< Set as loading begins, whether or not the file then reads.

private:
    using Values = std::array<float, kNumValues>;
    using Staging = std::array<std::array<Values, kNumHours>, kNumWeathers>;

    static bool ParseLines(std::string_view text, Staging& staging);
    void PackTables(const Staging& staging);
    Values ReadRow(size_t hour, size_t weather) const;
    Values BlendRows();
    void MoveSun();
    void ApplyOverride(Values& values);
    void StoreCurrent(const Values& values);
    void CountCover();

    int16_t table[kNumWeathers][kNumHours][kNumValues] = {}; ///< Each value already cut to its own width.
};

/// Null until the second start-up stage.
extern CTimeCycle* gTimeCycle;
