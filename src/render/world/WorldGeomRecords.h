#pragma once

#include "render/world/LevelFormat.h"
#include "world/PointerWatch.h"

#include <compare>
#include <map>
#include <set>
#include <string>
#include <vector>

// The records of the world-geometry builder.

class CEntity;

using WorldResourceIds = std::set<int32_t>;

/// A model's strips are split by how they are drawn, and each share becomes a resource.
enum class WorldMeshKind : int32_t { Opaque = 0, Alpha = 1, Decal = 2 };

/// One share of one level of detail of a model, or a texture.
struct WorldGeomResource {
    static constexpr int64_t kNotAnalysed = 0;
    static constexpr int64_t kUnusable = -1;

    int32_t id = 0;
    std::string name;
    int64_t size = kNotAnalysed; ///< Bytes that it counts for in the budgets; a texture counts with its image.
    std::vector<uint8_t> block;  ///< As it goes into the files.
    WorldResourceIds needed;     ///< A mesh and its textures, less those that are resident.
    int32_t useCount = 0;        ///< Pairs of an instance and a cell that need it.
    bool resident = false;

    bool isTexture = false;
    bool hasAlpha = false;     ///< Of a texture.
    uint32_t textureWidth = 0; ///< Pixels.

    int32_t modelIndex = -1;
    int32_t lod = 0;
    WorldMeshKind kind = WorldMeshKind::Opaque;
    CVector sphereCentre; ///< In model space.
    float sphereRadius = 0.0f;
    CVector scale; ///< From packed positions to model space, with the offset.
    CVector offset;
    int32_t alphaPartId = 0; ///< The model's other shares; 0 for none.
    int32_t decalPartId = 0;
    int64_t geometryMeasure = 0; ///< Roughly its vertices; translucent ones count double.
};

/// When an instance shows.
struct WorldGeomCondition {
    static constexpr int32_t kAlways = -1;

    static int32_t OfArea(int32_t area, bool negate) { return negate ? -2 - area : area; }

    auto operator<=>(const WorldGeomCondition&) const = default;

    bool IsAlways() const { return selector == kAlways; }
    /// Decided when the cell is built: the variant's form goes into the variant's own cell.
    bool IsNegated() const { return selector < kAlways; }
    /// Decided while the game runs.
    bool IsTested() const { return selector > kAlways; }
    bool IsHourWindow() const { return IsTested() && (selector & WorldCondition::kHourBit) != 0; }
    int32_t GetNegatedArea() const { return -2 - selector; }
    WorldCondition ToStored() const { return {static_cast<uint8_t>(selector), static_cast<uint8_t>(value)}; }

    int32_t selector = kAlways; ///< From 0 up as in `WorldCondition`; -2 - area for a negated variant.
    int32_t value = 0;
};

/// One placement of one mesh resource.
struct WorldGeomInstance {
    WatchedPtr<CEntity> entity;
    CVector referencePosition; ///< Distances are measured to here.
    int32_t lod = 0;
    float nearDistance = 0.0f; ///< It is seen from cells whose centres lie between these two distances.
    float farDistance = 0.0f;
    WorldGeomCondition condition;
    bool visible = true;       ///< The entity, when it was gathered.
    bool inEveryLevel = false; ///< Likewise.
    uint16_t id = 0;
    int32_t resourceId = 0;
    HalfSphere sphere; ///< In world coordinates.
    PvsZoneMask zoneMask;
    CMatrix placement; ///< From packed positions to the world.
};

struct WorldGeomCell {
    struct ConditionalResources {
        WorldResourceIds ids;
        int64_t bytes = 0;
    };

    /// Whether the instance's form of its area is the one that belongs in this cell.
    bool Admits(const WorldGeomCondition& condition) const {
        return !condition.IsNegated() ||
               condition.value == (condition.selector == variant.selector ? variant.value : 0);
    }

    WorldCell position;
    bool inLevel = false;
    WorldGeomCondition variant; ///< Negated for a variant cell.
    std::vector<size_t> nearby; ///< The instances that it could see at any scale, by their place in the gathering.
    float lodScale = 1.0f;      ///< Multiplies the draw distances.

    WorldResourceIds allResources;  ///< Needed under any condition.
    WorldResourceIds baseResources; ///< Needed always.
    int64_t baseBytes = 0;
    std::map<WorldGeomCondition, ConditionalResources> conditional;
    int64_t textureTotal = 0;  ///< The most bytes that it needs at one time.
    int64_t geometryTotal = 0; ///< The sum of its instances' measures.
    bool dirty = true;         ///< The totals are out of date.
};

class CSimpleModelInfo;

/// The group of a mesh that is not a far stand-in.
WorldGroup ChooseNearGroup(const CSimpleModelInfo& model, WorldMeshKind kind);

/// A model's draw distance as measured from the centre of a cell, anywhere in which the camera may be.
float GetCellDrawDistance(const CSimpleModelInfo& model, int32_t lod, float lodScale);
