// How the script's commands bring entities into the world, move them, and take them out again.
#pragma once

#include "base/Vector.h"

#include <cstdint>

class CEntity;
class CPed;
class CPhysical;
class CScriptThread;
enum class CleanupKind : uint8_t;

/// Whether an entity can be built from the model now.
bool IsModelReady(int32_t model);

/// A ped that belongs to the script and is not in the world yet. The model operand of a police officer also tells his
/// branch. Null when the type and the model make no ped, or the pool is full.
CPed* NewMissionPed(int32_t pedType, int32_t model);

/// Stands a new entity, unturned, at that point, and removes what is in its way. A mission's ped or vehicle then waits
/// for the ground under it to load.
void PlaceNewEntity(const CScriptThread& thread, CPhysical& entity, const CVector& position);

/// Adds a new ped, vehicle or object to the world, and to the clean-up list when the thread is a mission's. Returns
/// its handle, or -1 when the world has no room and it was deleted.
int32_t AddScriptEntity(const CScriptThread& thread, CPhysical& entity);

/// Makes a ped of the world the script's, until the mission lets it go. Each claim counts it, even one of a ped that is
/// the script's already; a mission lists it once.
void ClaimPedForMission(const CScriptThread& thread, CPed& ped);

/// For the commands that delete: a mission's thread takes the handle off the clean-up list.
void ForgetScriptEntity(const CScriptThread& thread, CleanupKind kind, int32_t handle);

/// Deletes a vehicle or an object, and has everything forget it.
void DeleteFromWorld(CEntity& entity);

/// The position at which the entity's base is at the point.
CVector RaiseOntoBase(const CEntity& entity, CVector point);

/// Moves the entity so that its base is at the point, and removes what is in its way. Returns its new position.
CVector TeleportAndClearPlace(CEntity& entity, const CVector& point);
