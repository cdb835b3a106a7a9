/*
 * Looks the entity's model up in a small table of pole offsets and turns the match into a world
 * position; trees use their own origin.
 */
#include "traffic/StreetFurniture.h"

#include "streaming/ModelIndices.h"
#include "world/Entity.h"
#include "world/ModelTraits.h"

std::optional<CVector> FindStreetFurniturePole(const CEntity& entity) {
    // The origin of these models lies under their arm, not in their pole.
    constexpr struct {
        ModelEntry model;
        CVector2D pole;
    } kPoles[] = {
        {ModelEntry::TrafficLight, {2.957f, 0.147f}},     {ModelEntry::LampPost1, {0.744f, 0.0f}},
        {ModelEntry::LampPost2, {0.043f, 0.0f}},          {ModelEntry::LampPost3, {1.143f, 0.145f}},
        {ModelEntry::DoubleStreetLight, {0.0f, -0.048f}},
    };
    for (const auto& row : kPoles) {
        if (CModelIndices::Is(entity.modelIndex, row.model)) {
            // The offset is in model space, so the entity's matrix has to turn and move it along
            // with the entity.
            return entity.matrix.TransformPoint({row.pole, 0.0f});
        }
    }
    return IsTreeModel(entity.modelIndex) ? std::optional(entity.GetPosition()) : std::nullopt;
}
