// The records behind CCoronaList, shared by its update and its drawing.
#pragma once

#include "effects/sky/CoronaList.h"

#include <array>
#include <cstdint>

constexpr OwnerKey kSunOwner = 1;
constexpr OwnerKey kSunGlowOwner = 2;

// A corona's `flareType`.
constexpr uint8_t kSunFlares = 1;
constexpr uint8_t kLampFlares = 2;

struct CCoronaEntry {
    struct TrailPoint {
        int16_t x = 0; ///< On the virtual screen.
        int16_t y = 0;
        RgbaColour colour;
        bool valid = false;
    };

    bool IsShowing() const { return ownerId != 0 && (intensity != 0 || request.colour.alpha != 0); }

    OwnerKey ownerId = 0;            ///< 0 marks a free entry.
    CoronaRequest request;           ///< As last registered, with the size scaled; its alpha is the intensity aimed at.
    SceneTexture* texture = nullptr; ///< Not counted.
    uint8_t intensity = 0;
    bool registered = false; ///< Since the last update.
    bool isNew = true;       ///< Not updated yet, so not freed for being dark.
    bool offScreen = true;   ///< When it was last drawn.

    bool groundFound = false;
    float groundGap = 0.0f; ///< Its height above the ground.

    bool trailVisible = false;
    uint32_t lastVisibilityTest = 0;   ///< Game milliseconds.
    std::array<TrailPoint, 6> trail{}; ///< Newest first.
};

extern std::array<CCoronaEntry, CCoronaList::kMaxCoronas> gCoronas;
