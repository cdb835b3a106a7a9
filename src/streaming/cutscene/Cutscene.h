#pragma once

#include <cstdint>
#include <span>

class CObject;

enum class CutsceneLoadState : int32_t { None = 0, WaitingForModels = 1, Ready = 2 };

inline CutsceneLoadState CutsceneState = CutsceneLoadState::None;
/// From the loading of a cutscene to its end.
inline bool CutsceneActive = false;
/// From the moment its objects start to move.
inline bool CutsceneRunning = false;

/// Ends the cutscene and restores the world.
void Cutscene_Delete();
/// In the order of their creation.
std::span<CObject* const> Cutscene_GetObjects();

void Cutscene_LoadDirectory();
void Cutscene_Process();
