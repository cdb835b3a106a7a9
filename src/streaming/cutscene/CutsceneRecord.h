// What the cutscene code shares among its own files.
#pragma once

#include "base/StringUtil.h"
#include "streaming/anim/AnimAssocGroup.h"
#include "streaming/cutscene/Cutscene.h"
#include "streaming/cutscene/CutsceneScript.h"
#include "streaming/modelinfo/FixedModels.h"

#include <optional>
#include <string>
#include <vector>

struct CutsceneRecord {
    static constexpr size_t kMaxNameLength = 7;
    static constexpr size_t kMaxObjects = 50;
    static constexpr size_t kMaxHiddenEntities = 38;

    /// What the cutscene changes, as it was before.
    struct WorldSettings {
        std::optional<int32_t> colourOverride;
        float pedDensity = 1.0f;
        float carDensity = 1.0f;
    };

    /// The closing scene leaves the music alone and cannot be skipped.
    bool IsFinale() const { return EqualsIgnoreCase(name, "finale"); }

    std::string name;
    CutsceneScript script;
    WorldSettings saved;
    std::vector<WatchedPtr<CObject>> objects;
    std::vector<WatchedPtr<CEntity>> hidden;
    int addedAnimFile = -1; ///< The record that its animations added to the store; -1 for none.
    bool hasCameraPath = false;

    int32_t startCounter = 0; ///< 1 when the start is requested; counts on to the start of the music, then 0.
    float clock = 0.0f;       ///< Seconds since the start.
    size_t nextSubtitle = 0;
    bool endFadeStarted = false;
    std::optional<int32_t> skipCountdownMs; ///< Set while it is being skipped.
    bool countdownEnded = false;            ///< The skip's countdown has run out.
};

inline CutsceneRecord gCutscene;
/// The templates made from the cutscene's animation file.
inline CAnimAssocGroup gCutsceneAnims;

constexpr bool IsCutsceneSlot(int modelIndex) {
    return modelIndex >= FixedModel::FirstCutsceneSlot && modelIndex <= FixedModel::LastCutsceneSlot;
}

namespace cutscene {

/// Once the models are there, loads the rest and creates the objects.
void FinishLoading();

void CreateScriptObjects();
void StartObjects();
/// Lets the characters' bounds grow with their poses.
void GrowCharacterBounds();
void DestroyObjects();
void HideBuildings();
void ShowHiddenBuildings();

/// Shows the player again and lifts their safe mode.
void ReleasePlayer();

} // namespace cutscene
