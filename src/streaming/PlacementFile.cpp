// Placement files, which put buildings, dummies, zones, occluders and paths into the world.

#include "base/Convert.h"
#include "render/renderer/AttributeZones.h"
#include "render/renderer/OccluderSet.h"
#include "render/scene/SceneMatrix.h"
#include "streaming/DataFileLoader.h"
#include "streaming/DataText.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/SimpleModelInfo.h"
#include "traffic/RoadGraph.h"
#include "world/Building.h"
#include "world/WorldGrid.h"
#include "world/ZoneTable.h"
#include "world/collision/CollisionAreaStore.h"
#include "world/collision/CollisionModel.h"
#include "world/objects/DummyObject.h"

#include <algorithm>
#include <cmath>

namespace {

// 180 divided by pi, for Rotate, which is given degrees while acos gives radians.
constexpr float kDegreesPerRadian = 57.295776f;
/// A model that is drawn from no farther than this is only there to collide with.
constexpr float kMinVisibleDistance = 2.0f;
constexpr const char* kIncomplete = "the line is incomplete";

/// A line of an "inst" section.
struct Instance {
    bool Read(std::string_view line) {
        std::string_view unusedName;
        CVector unusedScale;
        // The form with an area goes first, since it has one field more. A short line runs out
        // before the cosine and fails here, whereas the short form would accept a long line and
        // take its area for the x of the position.
        if (CFieldReader(line).Read(model, unusedName, area, position, unusedScale, axis, cosHalfAngle)) {
            return true;
        }
        // The failed attempt may have left the x of the position in `area`. The other fields are
        // simply read again.
        area = 0.0f;
        return CFieldReader(line).Read(model, unusedName, position, unusedScale, axis, cosHalfAngle);
    }

    /// The file holds the inverse of the rotation.
    CMatrix GetMatrix() const {
        // The clamp keeps a cosine that was rounded to just over 1 from turning acos into NaN. A
        // cosine of 0.7071 gives an angle of 1.5708, so Rotate gets about -90 degrees.
        const float angle = 2.0f * std::acos(std::clamp(cosHalfAngle, -1.0f, 1.0f));
        SceneMatrix matrix = SceneMatrix::Identity();
        matrix.Rotate(axis, -angle * kDegreesPerRadian, SceneCombine::Replace);
        matrix.Translate(position, SceneCombine::PostMultiply);
        return matrix.ToMatrix();
    }

    // Both placers call this before AddEntity, so that the entity enters the world with its model
    // and matrix set.
    void ApplyTo(CEntity& entity) const {
        entity.SetModelIndexNoInstance(model);
        entity.matrix = GetMatrix();
        entity.level = static_cast<uint8_t>(CZoneTable::FindLevelAtPoint(position));
        entity.areaCode = WrappingCast<uint8_t>(area);
    }

    int32_t model = -1;
    float area = 0.0f;
    CVector position;
    CVector axis; ///< With the cosine, a quaternion.
    float cosHalfAngle = 1.0f;
};

/// False when a pool is full.
bool PlaceDummy(const Instance& instance, CBaseModelInfo& model) {
    CDummy* dummy = new CDummyObject;
    // With its pool full, `new` gives null here instead of throwing.
    if (dummy == nullptr) {
        return false;
    }
    instance.ApplyTo(*dummy);
    if (model.IsSimpleOrTime()) {
        const SimpleModelFlags flags = model.AsSimple()->flags;
        // Window glass is placed without being drawn, unless its model is also flagged as modelled
        // glass.
        if (flags.Test(SimpleModelFlag::WindowGlass) && !flags.Test(SimpleModelFlag::ModelledWindowGlass)) {
            dummy->flags.Clear(EntityFlag::Visible);
        }
    }
    if (!CWorldGrid::AddEntity(dummy)) {
        // The world did not take the dummy, so nothing else would release it.
        delete dummy;
        return false;
    }
    return true;
}

void ApplyModelFlags(CBuilding& building, const CSimpleModelInfo& model) {
    if (model.IsBigModel()) {
        building.SetupLevelListBuilding();
    }
    if (model.flags.Test(SimpleModelFlag::ReceivesNoShadows)) {
        building.flags.Set(EntityFlag::NoShadowsOnto);
    }
    if (model.flags.Test(SimpleModelFlag::Underground)) {
        building.flags.Set(EntityFlag::Underground);
    }
    // A largest distance of 1.5 hides the building, and 2.0 leaves it visible. Its collision is
    // not touched here.
    if (model.GetLargestLodDistance() < kMinVisibleDistance) {
        building.flags.Clear(EntityFlag::Visible);
    }
}

void ApplyCollision(CBuilding& building, const CCollisionModel* collision) {
    if (collision == nullptr || !collision->HasPrimitives()) {
        building.flags.Clear(EntityFlag::Collidable);
    } else if (collision->areaSlot != 0) {
        // Slot 0 stands for collision that belongs to no area, so it has no bounds to grow. The
        // others grow with each building that uses them, and the level reader adds its margin once
        // all placements are read.
        CCollisionAreaStore::GetAreaBounds(collision->areaSlot).Include(building.Bounds2D());
    }
    // Kept apart from the chain above, so a model without primitives can be flagged too. The
    // lowest point comes from the box as it is before rotation: a building at z 3 with a box down
    // to -5 reaches -2 and is flagged.
    if (collision != nullptr && building.GetPosition().z + collision->boundingBox.min.z < 0.0f) {
        building.flags.Set(EntityFlag::BelowSeaLevel);
    }
}

/// False when a pool is full.
bool PlaceBuilding(const Instance& instance, CBaseModelInfo& model) {
    // Asked before the building is made, because a model with path segments needs another class.
    const bool carriesPaths = CRoadGraph::HasModelSegment(instance.model);
    CBuilding* building = carriesPaths ? new CTreadable : new CBuilding;
    if (building == nullptr) {
        return false;
    }
    instance.ApplyTo(*building);
    if (model.IsSimpleOrTime()) {
        ApplyModelFlags(*building, *model.AsSimple());
    }
    if (!CWorldGrid::AddEntity(building)) {
        delete building;
        return false;
    }
    if (carriesPaths) {
        // Comes after AddEntity has succeeded, so that the road graph is never given a building
        // that is deleted above. ApplyCollision waits for the same reason: a building that was
        // dropped must not widen an area.
        CRoadGraph::RegisterRoadPiece(building);
    }
    ApplyCollision(*building, model.GetColModel());
    return true;
}

// A line that fails is rejected on its own, and reading goes on with the next.
void ReadInstanceLine(const CDataTextFile& file, std::string_view line) {
    Instance instance;
    if (!instance.Read(line)) {
        file.Reject(kIncomplete);
        return;
    }
    CBaseModelInfo* model = CModelInfoStore::Get(instance.model);
    if (model == nullptr) {
        file.Reject("no such model");
        return;
    }
    // A model with object data becomes a dummy, any other a building.
    const bool isMovable = model->objectDataIndex != CBaseModelInfo::kNone;
    if (!(isMovable ? PlaceDummy(instance, *model) : PlaceBuilding(instance, *model))) {
        file.Reject("the world is full");
    }
}

void ReadZoneLine(const CDataTextFile& file, std::string_view line) {
    std::string_view name;
    int32_t type = 0;
    CVector min;
    CVector max;
    int32_t level = 0;
    if (CFieldReader(line).Read(name, type, min, max, level)) {
        CZoneTable::CreateZone(name, static_cast<ZoneType>(type), level, min, max);
    } else {
        file.Reject(kIncomplete);
    }
}

void ReadAttributeZoneLine(const CDataTextFile& file, std::string_view line) {
    CFieldReader fields(line);
    // Read only to get past it to the corners.
    CVector unusedCentre;
    CVector min;
    CVector max;
    int32_t flags = 0;
    int32_t extra = 0;
    if (!fields.Read(unusedCentre, min, max, flags)) {
        file.Reject(kIncomplete);
        return;
    }
    // This last field is optional: the result is ignored, and `extra` stays 0 when the line ends
    // before it.
    fields.Read(extra);
    CAttributeZones::AddZone(min.x, max.x, min.y, max.y, min.z, max.z, flags, extra);
}

void ReadOccluderLine(const CDataTextFile& file, std::string_view line) {
    CVector bottom;
    float length = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    float heading = 0.0f;
    if (CFieldReader(line).Read(bottom, length, width, height, heading)) {
        // The line gives the height of the underside, but the middle is passed on: a bottom at 10
        // with a height of 6 gives 13.
        COccluderSet::Add(bottom.x, bottom.y, bottom.z + height * 0.5f, length, width, height, heading);
    } else {
        file.Reject(kIncomplete);
    }
}

} // namespace

// The models have to be defined by now, since an instance of an unknown model is rejected. The
// level reader completes them before it calls this.
void CDataFileLoader::ReadPlacementFile(std::string_view fileName) {
    CDataTextFile file(fileName);
    // One reader serves all "path" lines of the file, so it is made here and not in the handler,
    // which runs once a line.
    CPathSectionReader paths(file, CPathSectionReader::Space::World);
    file.ReadSections({
        {"inst", [&](std::string_view line) { ReadInstanceLine(file, line); }},
        {"zone", [&](std::string_view line) { ReadZoneLine(file, line); }},
        {"cull", [&](std::string_view line) { ReadAttributeZoneLine(file, line); }},
        {"occl", [&](std::string_view line) { ReadOccluderLine(file, line); }},
        {"pick", [](std::string_view) {}}, // Pickups come from the mission script.
        {"path", [&](std::string_view line) { paths.ReadLine(line); }},
    });
}
