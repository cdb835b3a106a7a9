#pragma once

#include <cstdint>
#include <optional>
#include <string>

class SceneCamera;

constexpr int32_t kOutdoorArea = 0;

/// The level of the city that is loaded, 1 to 4; 0 after a failed load.
inline int32_t gCurrentLevel = 1;
/// The interior that is shown; 0 outdoors.
inline int32_t gCurrentArea = kOutdoorArea;
/// In a run that builds world geometry, the level to build. The game starts in that level.
inline std::optional<int32_t> gBuildWorldLevel;
/// The level file that the last start-up read.
inline std::string gLevelFileName;
/// Set by the first level start-up.
inline bool gLevelInitialised = false;
/// Bodies bleed, and wheels that roll over them leave red tracks.
inline bool gBloodShown = true;
/// The bundle lacks something that no level can do without. The run then ends as a failure.
inline bool gLevelStartFailed = false;
/// The frame leaves the world scene out while this is set. The script can clear it; nothing sets it.
inline bool gWorldSceneHidden = false;
inline void Game_ClearRenderSkip() {
    gWorldSceneHidden = false;
}
/// The camera through which every picture is drawn. Null until the first start-up stage.
inline SceneCamera* gSceneCamera = nullptr;

/// The name of a level's world-geometry files; "UNKNOWN" for a level that does not exist.
const char* GetLevelName(int32_t level);

/// Whether the sky, or the water near the camera, can be seen from the current area.
bool Game_AreaHasClouds();
bool Game_AreaHasWater();
