// The rows of the script engine's tables. A record with its defaults is a free one.
#pragma once

#include "base/Rect2D.h"
#include "base/RgbaColour.h"
#include "base/Vector.h"
#include "frontend/text/TextString.h"
#include "script/ScriptFormat.h"
#include "world/PointerWatch.h"

#include <array>
#include <cstdint>

class CBuilding;
class CPed;

inline constexpr int32_t kNoScriptHandle = -1;

/// A model that the script knows by name, because its number is not fixed.
struct ScriptNamedModel {
    std::array<char, ScriptFormat::kModelNameSize> name = {}; ///< Not always terminated.
    int32_t modelId = 0;                                      ///< -1 when no model has the name.
};

/// A text that the script draws on the HUD. Places and widths are in the 640 by 448 screen space.
struct CScriptTextRecord {
    float scaleX = 0.48f;
    float scaleY = 1.12f; ///< The HUD draws with half of it.
    RgbaColour colour{225, 225, 225, 255};
    bool justify = false;
    bool centre = false;
    bool background = false;
    bool backgroundOnlyText = false; ///< The box covers the text and no more.
    float wrapX = 182.0f;
    float centreSize = 640.0f; ///< The width in which it is centred.
    RgbaColour backgroundColour{128, 128, 128, 128};
    bool proportional = true;
    bool drawBeforeFade = false; ///< A screen fade covers it.
    bool rightJustify = false;
    int16_t fontStyle = 1;
    float x = 0.0f;
    float y = 0.0f;
    std::array<TextChar, 100> text = {}; ///< Not drawn when empty.
};

/// A picture or a solid rectangle that the script draws on the HUD.
struct ScriptSprite {
    bool inUse = false;
    bool drawBeforeFade = false; ///< A screen fade covers it.
    int16_t spriteIndex = -1;    ///< One of the script's 16 sprites; negative for a solid rectangle.
    CRect2D rect;
    RgbaColour colour{255, 255, 255, 255};
};

/// When the script's texts and sprites are taken off the HUD.
enum class ScriptTextClearing : uint8_t { Never = 0, Once = 1, EveryFrame = 2 };

struct ScriptCorona {
    int32_t id = 0; ///< The script's handle.
    CVector position;
    float size = 0.0f;
    RgbaColour colour;
    uint8_t type = 0;  ///< A `CoronaTexture`.
    uint8_t flare = 0; ///< 0 for none, or the flare set.
};

/// A marker that stays until the script removes it.
struct ScriptSphere {
    bool inUse = false;
    uint16_t generation = 1; ///< Rises with each use; the upper half of the handle.
    uint32_t markerId = 0;
    CVector position{0.0f, 0.0f, 0.0f, 1.0f};
    float radius = 0.0f;
};

/// A building whose model the script has replaced.
struct ScriptModelSwap {
    WatchedPtr<CBuilding> building;
    int32_t currentModel = -1;
    int32_t originalModel = -1;
};

/// A ped's membership of a group; all the entries with one id form the group.
struct PedGroupEntry {
    /// The ped, if this entry is of that group. An entry whose ped has gone is freed on the way.
    CPed* GetMemberOf(int32_t group);

    int32_t groupId = -1;
    int32_t pedHandle = 0;
};

/// Stored for the script; nothing in the game reads it.
struct ScriptRectangle {
    uint8_t kind = 0;
    CRect2D area;
    std::array<float, 8> values = {};
};

/// A car that the script watches for lying on its roof.
struct UpsideDownCar {
    int32_t handle = kNoScriptHandle;
    uint32_t time = 0; ///< Milliseconds for which it has lain so, and still.
};

/// A car that the script watches for getting nowhere.
struct StuckCar {
    int32_t handle = kNoScriptHandle;
    CVector lastPosition{-5000.0f, -5000.0f, -5000.0f, 1.0f};
    uint32_t lastCheckTime = UINT32_MAX; ///< Game time, ms.
    float distance = 0.0f;               ///< It is stuck when it covers less between two checks.
    int32_t interval = 0;                ///< Between checks, ms.
    bool stuck = false;                  ///< As of the last check.
};
