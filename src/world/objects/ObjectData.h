#pragma once

#include "world/objects/Object.h"

#include <array>
#include <cstdint>
#include <string_view>

/// How the objects of one model move and break.
struct CObjectData {
    static constexpr int kNumRecords = 210;
    /// The first records are shared by all that can neither be moved nor broken.
    static constexpr int kNumBuiltIn = 4;

    /// Indexed by a model's `objectDataIndex`.
    using Table = std::array<CObjectData, kNumRecords>;

    static Table& GetTable();
    /// Uses the table of a game-data snapshot.
    static void Adopt(Table* snapshotTable);

    float mass = 0.0f;                              ///< Kilograms; from 99,998 up, nothing moves it.
    float turnMass = 0.0f;                          ///< Moment of inertia.
    float airResistance = 0.0f;                     ///< The share of speed kept per time step.
    float elasticity = 0.0f;                        ///< The share of the approach speed that a bounce gives back.
    float buoyancy = 0.0f;                          ///< Upward force per step when wholly under water.
    float uprootLimit = 0.0f;                       ///< The impulse that it withstands while at rest.
    float damageMultiplier = 0.0f;                  ///< Scales an impulse before the breaking test.
    DamageEffect damageEffect = DamageEffect::None; ///< How it breaks.
    CollisionResponseKind specialResponse = CollisionResponseKind::Ordinary; ///< How it is sub-stepped.
    uint8_t lineOfSightClass = 0;                                            ///< See `CObject::kSolidSightClass`.
};

/// Fills the table afresh and gives each listed model its record. The models must be defined already.
void LoadObjectData(const char* fileName);
/// The same from the text of such a file; the name is for the log.
void ParseObjectData(std::string_view text, const char* fileName);
/// Gives the object the record of that model, if it has one.
void ApplyObjectData(int modelIndex, CObject& object);
