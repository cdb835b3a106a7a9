/*
 * Prepares a skinned group for use as a pedestrian and keeps one set of hit spheres for each
 * model. SetElementGroup numbers the body frames and makes the spheres at the origin; each update
 * then moves them onto the bones of one instance and returns the same shared collision model. The
 * rest writes group and spheres into relocatable images and takes them back from there. Spheres
 * that come from an image belong to it, so they are dropped without being deleted.
 */
#include "streaming/modelinfo/PedModelInfo.h"

#include "base/Convert.h"
#include "base/RelocBlobWriter.h"
#include "gameplay/weapons/WeaponType.h"
#include "peds/PedBones.h"
#include "render/renderer/RenderVisibility.h"
#include "render/scene/SceneElementGroup.h"
#include "render/scene/SceneFrame.h"
#include "streaming/DataMode.h"
#include "streaming/ImageChecks.h"
#include "streaming/SceneImageCheck.h"
#include "world/collision/BuiltinModels.h"
#include "world/collision/CollisionModel.h"

#include <iterator>

namespace {

// Registered during static initialisation; AddToBlob hands it on to name the class of the object
// written.
const cClassPrototype& kPedPrototype = cClassPrototypeRegistry::Register<CPedModelInfo>("CPedModelInfo");

constexpr FramePartName Part(std::string_view name, PedBodyPart part) {
    return {name, ToUnderlying(part)};
}

// Pairs a frame name in the model with the body part whose number the frame receives in
// SetElementGroup.
constexpr FramePartName kPedFrames[] = {
    Part("Smid", PedBodyPart::Torso),
    Part("Shead", PedBodyPart::Head),
    Part("Supperarml", PedBodyPart::LeftUpperArm),
    Part("Supperarmr", PedBodyPart::RightUpperArm),
    Part("SLhand", PedBodyPart::LeftHand),
    Part("SRhand", PedBodyPart::RightHand),
    Part("Supperlegl", PedBodyPart::LeftThigh),
    Part("Supperlegr", PedBodyPart::RightThigh),
    Part("Sfootl", PedBodyPart::LeftFoot),
    Part("Sfootr", PedBodyPart::RightFoot),
    Part("Slowerlegl", PedBodyPart::LeftCalf),
    Part("Slowerlegr", PedBodyPart::RightCalf),
};

// The offsets are added after the bone has been brought into the target space. They therefore run
// along the axes of that space and do not turn with the bone.
struct HitSphere {
    PedBodyPart bone;
    HitPart piece;
    float offsetX;
    float offsetZ;
    float radius;
};

// A row's position is also the index of its sphere in the hit model, so creation and placement
// must both walk this table. A bone may have several rows: the three torso spheres overlap and
// reach from 0.35 above the bone to 0.5 below it.
constexpr HitSphere kHitSpheres[] = {
    {PedBodyPart::Head, HitPart::Head, 0.0f, 0.05f, 0.15f},
    {PedBodyPart::Torso, HitPart::None, 0.0f, 0.15f, 0.2f},
    {PedBodyPart::Torso, HitPart::None, 0.0f, -0.05f, 0.25f},
    {PedBodyPart::Torso, HitPart::Torso, 0.0f, -0.25f, 0.25f},
    {PedBodyPart::LeftUpperArm, HitPart::LeftArm, 0.03f, -0.05f, 0.16f},
    {PedBodyPart::RightUpperArm, HitPart::RightArm, -0.03f, -0.05f, 0.16f},
    {PedBodyPart::LeftCalf, HitPart::LeftLeg, 0.0f, 0.15f, 0.2f},
    {PedBodyPart::RightCalf, HitPart::RightLeg, 0.0f, 0.15f, 0.2f},
    {PedBodyPart::LeftFoot, HitPart::LeftLeg, 0.0f, 0.15f, 0.15f},
    {PedBodyPart::RightFoot, HitPart::RightLeg, 0.0f, 0.15f, 0.15f},
};

// These bounds are set once around the origin; placing the spheres does not change them. The
// corners of the box lie about 1.39 from the centre, well inside the radius of 2.
constexpr float kHitBoundRadius = 2.0f;
constexpr CVector kHitBoundHalfSize(0.5f, 0.5f, 1.2f);

/// What an image holds of a pedestrian's model.
struct PedImageRecord {
    CCollisionModel* hitColModel = nullptr;
    SceneElementGroup* group = nullptr;
};

// Takes the slot by reference because the writer needs the address of the pointer itself, not of a
// local copy. A null slot writes nothing.
void WriteHitColModel(CCollisionModel*& slot, cRelocBlobWriter& writer) {
    if (slot != nullptr) {
        slot->WriteImage(writer, true);
        writer.AddPointer(&slot);
    }
}

} // namespace

CPedModelInfo::~CPedModelInfo() {
    DeleteHitColModel();
}

// The tests run from left to right, so the base class takes over the group only once it is known
// to have a skin.
bool CPedModelInfo::SetElementGroup(SceneElementGroup* newGroup) {
    if (newGroup == nullptr || !newGroup->HasSkin() || !CElementGroupModelInfo::SetElementGroup(newGroup)) {
        return false;
    }
    AssignFramePartIds(group, kPedFrames);
    // The spheres depend on nothing in the group, so an existing set is kept when the group is
    // replaced.
    if (hitColModel == nullptr) {
        CreateHitColModel();
    }
    group->ForAllElements(
        [](SceneElement* element) { element->SetRenderCallback(CRenderVisibility::RenderPedLowDetail); });
    return true;
}

// Pointers returned by earlier updates end here as well. The next SetElementGroup or update makes
// a new set.
void CPedModelInfo::DeleteRenderObject() {
    CElementGroupModelInfo::DeleteRenderObject();
    DeleteHitColModel();
}

void CPedModelInfo::CreateHitColModel() {
    DeleteHitColModel();
    hitColModel = new CCollisionModel;
    hitColModel->spheres.Allocate(std::size(kHitSpheres));
    for (size_t i = 0; i < std::size(kHitSpheres); ++i) {
        hitColModel->spheres[i].Set({}, kHitSpheres[i].radius, SurfaceKind::Flesh, ToUnderlying(kHitSpheres[i].piece));
    }
    hitColModel->boundingSphere.Set({}, kHitBoundRadius);
    hitColModel->boundingBox.Set(-kHitBoundHalfSize, kHitBoundHalfSize);
}

// With image data the spheres lie inside a larger block of memory and cannot be deleted on their
// own, so only the pointer is cleared.
void CPedModelInfo::DeleteHitColModel() {
    if (!gDataMode.imageData) {
        delete hitColModel;
    }
    hitColModel = nullptr;
}

CCollisionModel* CPedModelInfo::UpdateHitColModel(const SceneElementGroup* instance) {
    return PlaceHitSpheres(instance, false);
}

CCollisionModel* CPedModelInfo::UpdateHitColModelWorld(const SceneElementGroup* instance) {
    return PlaceHitSpheres(instance, true);
}

CCollisionModel* CPedModelInfo::PlaceHitSpheres(const SceneElementGroup* instance, bool inWorldSpace) {
    if (hitColModel == nullptr) {
        CreateHitColModel();
        return hitColModel;
    }
    const SceneSkinHierarchy* skeleton = instance != nullptr ? instance->GetSkinHierarchy() : nullptr;
    // Without bone matrices the spheres stay where the last update put them, which may have been
    // for another instance.
    if (skeleton == nullptr || skeleton->GetMatrices().empty()) {
        return hitColModel;
    }
    // Bone matrices are in world space. For a pedestrian at (100, 50, 10) who is not turned, a
    // head bone at (100, 50, 10.6) becomes (0, 0, 0.6), and the head sphere's offset raises it to
    // (0, 0, 0.65).
    const SceneMatrix fromWorld =
        inWorldSpace ? SceneMatrix::Identity() : SceneMatrix::Invert(instance->GetFrame()->localMatrix);
    for (size_t i = 0; i < std::size(kHitSpheres); ++i) {
        const HitSphere& sphere = kHitSpheres[i];
        // From body part to bone id to the node's place in this skeleton, which is also the index
        // of its matrix.
        const int node = skeleton->GetNodeIndex(GetPedNodeBoneId(ToUnderlying(sphere.bone)));
        const CVector bone = fromWorld.TransformPoint(skeleton->GetMatrices()[static_cast<size_t>(node)].position);
        hitColModel->spheres[i].centre = bone + CVector(sphere.offsetX, 0.0f, sphere.offsetZ);
    }
    return hitColModel;
}

void* CPedModelInfo::WriteRenderObjectToBlob(cRelocBlobWriter& writer) {
    if (group == nullptr) {
        return nullptr;
    }
    // The pointers are registered in the copy inside the blob, so the live model is not touched.
    // The base class writes the group, but its return value is ignored: this record, which also
    // holds the spheres, takes its place.
    PedImageRecord* record = writer.AddCopy(PedImageRecord{hitColModel, group});
    WriteHitColModel(record->hitColModel, writer);
    CElementGroupModelInfo::WriteRenderObjectToBlob(writer);
    writer.AddPointer(&record->group);
    return record;
}

void CPedModelInfo::WriteToBlob(cRelocBlobWriter& writer) {
    // Set before the base class writes, so that the blob already refers to the standing shape.
    SetColModel(&GetBuiltinCollisionModel(BuiltinCollision::StandingPed), false);
    CElementGroupModelInfo::WriteToBlob(writer);
    WriteHitColModel(hitColModel, writer);
}

// Expects the record made by WriteRenderObjectToBlob. The base class knows only groups, so it is
// passed the group and not the record.
void CPedModelInfo::RestoreAfterLoad(void* record, std::string_view modelName) {
    const auto* pedRecord = static_cast<const PedImageRecord*>(record);
    hitColModel = pedRecord->hitColModel;
    CElementGroupModelInfo::RestoreAfterLoad(pedRecord->group, modelName);
}

const char* CPedModelInfo::AddImageRecordToCheck(const void* record, SceneImageCheck& check) const {
    const auto* pedRecord = static_cast<const PedImageRecord*>(record);
    // The record must lie within the image before any of its pointers is read. A record without
    // spheres is accepted.
    if (!check.Bounds().Holds(pedRecord)) {
        return "the model's record runs out of its image";
    }
    if (pedRecord->hitColModel != nullptr) {
        if (const char* fault = FindFaultInCollisionModel(pedRecord->hitColModel, check.Bounds())) {
            return fault;
        }
    }
    check.AddGroup(pedRecord->group);
    return nullptr;
}

void CPedModelInfo::AddToBlob(cRelocBlobWriter& writer) {
    AddAsClass(writer, kPedPrototype);
}
