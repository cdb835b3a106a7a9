#pragma once

#include "sample/Bytes.h"
#include "world/objects/Object.h"

#include <string>
#include <string_view>
#include <vector>

namespace sample {

/// How the objects of one model move and break. The defaults are those of a thing that nothing moves.
struct ObjectRow {
    static constexpr float kImmovableMass = 99999.0f;

    std::string model;
    float mass = kImmovableMass;     ///< Kilograms.
    float turnMass = kImmovableMass; ///< For a small loose thing, about its mass; less and it rattles for ever.
    float airResistance = 0.99f;     ///< The share of speed kept per time step.
    float elasticity = 0.1f;
    float percentSubmerged = 50.0f; ///< When it floats; above 100 it sinks.
    float uprootLimit = 0.0f;       ///< The impulse that it withstands. Above 0, people cannot push it.
    float damageMultiplier = 1.0f;  ///< It breaks when this times the impulse is more than 150.
    DamageEffect damageEffect = DamageEffect::None;
    CollisionResponseKind response = CollisionResponseKind::Ordinary;
    bool blocksCamera = false; ///< Counts as solid for the lines that pass through other objects.
};

/// Builds the object data file. A placed model that has a row here becomes an object instead of a building.
class ObjectDataWriter {
public:
    static constexpr std::string_view kPath = "Data/OBJECT.DAT";

    /// Throws for a row that the game would refuse, for a model that has one already, and when the table is full.
    void Add(const ObjectRow& row);

    const std::vector<ObjectRow>& GetRows() const { return rows; }
    Bytes Write() const;

private:
    std::vector<ObjectRow> rows;
};

} // namespace sample
