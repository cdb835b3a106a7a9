#pragma once

#include <cstdint>

class CCollisionModel;

/// Collision models that are built in code and shared by the models that have no collision file.
enum class BuiltinCollision : uint8_t {
    Prop = 0,        ///< Bounds only, for hierarchical models.
    StandingPed = 1, ///< Every pedestrian.
    Weapon = 2,      ///< Bounds only.
    CrouchedPed = 3, ///< Low spheres about the feet.
    LyingPed = 4,    ///< What bullets hit of a dying or dead ped.
    CarDoor = 5,     ///< From here on the eight loose-part models, 240 to 247, in order.
    CarBumper = 6,
    CarPanel = 7,
    CarBonnet = 8,
    CarBoot = 9,
    CarWheel = 10,
    BodyPartA = 11,
    BodyPartB = 12,
    FerryHull = 13,
};

constexpr int kNumCutsceneCollisionModels = 10;

/// The addresses never change; CCollisionTests::InitBuiltinModels fills in the shapes.
CCollisionModel& GetBuiltinCollisionModel(BuiltinCollision which);
/// The bounds of a cutscene model, 0 to 9, which a cutscene resizes to its geometry.
CCollisionModel& GetCutsceneCollisionModel(int index);
/// Whether the model is one of the above or the empty model, which nobody may free or refill.
bool IsBuiltinCollisionModel(const CCollisionModel* model);
/// Makes the built-in models known to relocatable images, which refer to them rather than hold copies. The writer of an
/// image and its loader both call this at the same point of start-up, so that each model has the same place in the
/// order.
void RegisterBuiltinCollisionModels();
