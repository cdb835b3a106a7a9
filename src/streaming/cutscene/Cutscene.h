#pragma once

#include "base/Vector.h"
#include "world/PointerWatch.h"

#include <cstdint>
#include <span>
#include <string_view>

class CCutsceneObject;
class CEntity;
class CImageDirectory;
class CObject;

enum class CutsceneLoadState : int32_t { None = 0, WaitingForModels = 1, Ready = 2 };

inline CutsceneLoadState CutsceneState = CutsceneLoadState::None;
/// From the loading of a cutscene to its end.
inline bool CutsceneActive = false;
/// From the moment its objects start to move.
inline bool CutsceneRunning = false;
/// The player skipped the last one.
inline bool CutsceneSkipped = false;
/// The camera's draw distances follow its zoom and height during a cutscene too.
inline bool CutsceneScalesDrawDistance = false;

/// Starts a level without a cutscene. Reads the archive's directory, unless a game-data snapshot brings one.
void Cutscene_LoadDirectory(CImageDirectory* snapshot = nullptr);

/// Takes the controls from the player and loads the cutscene, in place of any other. Its objects are created by the
/// next `Cutscene_Process`. Whatever the archive lacks is left out.
void Cutscene_Load(std::string_view name);
/// Moves the loaded cutscene: its objects and its camera path are relative to this point.
void Cutscene_SetOrigin(const CVector& origin);
/// The objects begin to move with the next `Cutscene_Process` that finds them ready.
void Cutscene_Start();
/// The step of each frame.
void Cutscene_Process();
/// Ends the cutscene and restores the world.
void Cutscene_Delete();

int32_t Cutscene_GetTimeMs();
/// True at the end of the camera path, and for a cutscene that has turned out to have none.
bool Cutscene_HasFinished();
bool CutsceneSkipPressed();
/// The countdown of a skip has run out since the cutscene was loaded.
bool Cutscene_HasCountdownEnded();

/// One more object, which the cutscene owns. Null when the model is not loaded or there is no room.
CCutsceneObject* Cutscene_CreateObject(int modelIndex);
/// In the order of their creation, with null for any that could not be made or has been deleted.
std::span<const WatchedPtr<CObject>> Cutscene_GetObjects();

// Each of these does nothing for an object that is not a cutscene's, and for a name or a parent that is not there.
/// The animation waits at time 0 for the start.
void Cutscene_SetObjectAnim(std::string_view animName, CObject* object);
/// For the objects that are given the animation from now on.
void Cutscene_SetAnimLooping(std::string_view animName);
/// The root bone, like one that the parent lacks, means no attachment.
void Cutscene_AttachToBone(CObject* object, CEntity* parent, int boneId);
/// To a frame or a bone that the parent's animations can move.
void Cutscene_AttachToFrame(CObject* object, CEntity* parent, std::string_view name);
void Cutscene_AttachToRootFrame(CObject* object, CEntity* parent);
/// Only noted: the whole animation file is always loaded.
void Cutscene_AddUncompress(std::string_view animName);
