/*
 * Turns a loaded element group into a usable vehicle model, and moves that model into and out of
 * image files. `SetElementGroup` runs the steps in a fixed order: part ids, positions and extras,
 * visibility flags, wheels, paint materials. Optional parts leave the group for `extras`, so
 * whatever walks the group must visit them separately. Wheels are instances of another model that
 * sit in the group only while it is in use: they are removed before the group is written or
 * deleted, and added again after loading.
 */
#include "streaming/modelinfo/VehicleModelInfo.h"

#include "base/Log.h"
#include "base/RelocBlobWriter.h"
#include "render/renderer/RenderVisibility.h"
#include "render/scene/SceneElementGroup.h"
#include "render/scene/SceneFrame.h"
#include "render/scene/SceneGeometry.h"
#include "streaming/DataMode.h"
#include "streaming/ImageChecks.h"
#include "streaming/SceneImage.h"
#include "streaming/SceneImageCheck.h"
#include "streaming/modelinfo/FixedModels.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/SimpleModelInfo.h"
#include "streaming/modelinfo/VehicleFrameTables.h"
#include "vehicles/HandlingTable.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Registered during static initialisation; `AddToBlob` names the class of the written model by it.
const cClassPrototype& kVehiclePrototype = cClassPrototypeRegistry::Register<CVehicleModelInfo>("CVehicleModelInfo");

/// A material of one of these colours in the model file takes the vehicle's first or second paint colour.
constexpr RgbaColour kPaintMarkers[] = {{60, 255, 0}, {255, 0, 175}};
constexpr RgbaColour kWhite(255, 255, 255);

// This callback is also the mark by which `RemoveWheels` knows a wheel: it destroys every element
// that has it, so no other element of a vehicle's group may use it.
constexpr SceneRenderCallback kWheelCallback = CRenderVisibility::RenderElementByLodDistance;

/// What an image holds of a vehicle's model.
struct VehicleImageRecord {
    // `RestoreAfterLoad` reads the record back by a plain cast, so the order and types of these
    // fields are the layout in the image.
    SceneElementGroup* group = nullptr;
    int8_t numExtras = 0;
    CVehicleModelInfo::Extras extras{};
    CVehicleModelInfo::PaintMaterials primaryMaterials{};
    CVehicleModelInfo::PaintMaterials secondaryMaterials{};
};

/// For the model itself and for its image record.
template <typename Holder>
void WriteExtrasAndPaint(Holder& holder, cRelocBlobWriter& writer) {
    // Taken by reference because the writer is given the address of the slot itself, not of a
    // local copy of the pointer.
    for (SceneElement*& extra : holder.extras) {
        if (extra != nullptr) {
            RelocWrite_Element(extra, writer);
            writer.AddPointer(&extra);
        }
    }
    for (size_t i = 0; i < holder.primaryMaterials.size(); ++i) {
        writer.AddPointer(&holder.primaryMaterials[i]);
        writer.AddPointer(&holder.secondaryMaterials[i]);
    }
}

/// Destroys the elements on a frame and below it, so that none is left in the group without its frame.
void DestroyElementsOf(SceneFrame* frame, const SceneElement* spared = nullptr) {
    // The current element is destroyed during the walk, so `ForAllObjects` must allow for that.
    // The frames themselves stay, as does `spared` wherever it hangs.
    frame->ForAllObjects([spared](SceneElement* element) {
        if (element != spared) {
            SceneElement::Destroy(element);
        }
    });
    frame->ForAllChildren([spared](SceneFrame* child) { DestroyElementsOf(child, spared); });
}

void DestroyBranch(SceneFrame* frame) {
    DestroyElementsOf(frame);
    SceneFrame::DestroyTree(frame);
}

// Applies the matrices of the frames above in turn, but not that of the root, whose space is the
// model's. A frame at (0, 1, 0) below one moved by (0, 0, 2) gives (0, 1, 2). `frame` must not be
// the root, since its parent is read unchecked.
CVector PositionInModel(const SceneFrame* frame) {
    CVector position = frame->localMatrix.position;
    for (const SceneFrame* above = frame->parent; above->parent != nullptr; above = above->parent) {
        position = above->localMatrix.TransformPoint(position);
    }
    position.w = 1.0f;
    return position;
}

/// Moves the elements of every frame below `source` onto `part`, and destroys those frames.
void GatherElements(SceneFrame* source, SceneFrame* part) {
    // The deepest frames are emptied first, so each is bare when it is destroyed. Elements go
    // straight to `part` and take over its matrix; an offset of their old frame is lost.
    source->ForAllChildren([part](SceneFrame* child) {
        GatherElements(child, part);
        child->ForAllObjects([part](SceneElement* element) { element->SetFrame(part); });
        SceneFrame::Destroy(child);
    });
}

/// A damaged mesh is named for its damage, not for its level of detail, so it is drawn like the intact one.
void DrawDamagedLikeIntact(SceneFrame* part) {
    SceneElement* intact = nullptr;
    SceneElement* damaged = nullptr;
    part->ForAllObjects([&](SceneElement* element) {
        // Only elements directly on the part are seen, so `GatherElements` has to run first. If
        // either mesh is missing, the callbacks stay as they are.
        const uint16_t flags = CRenderVisibility::GetElementFlags(element);
        if ((flags & PartVisibility::Intact) != 0) {
            intact = element;
        } else if ((flags & PartVisibility::Damaged) != 0) {
            damaged = element;
        }
    });
    if (intact != nullptr && damaged != nullptr) {
        damaged->SetRenderCallback(intact->renderCallback);
    }
}

} // namespace

CVehicleModelInfo::CVehicleModelInfo() : CElementGroupModelInfo(ModelInfoType::Vehicle) {
    positions.fill({0.0f, 0.0f, 0.0f, 1.0f});
}

// Expects `numExtras` to be 0, as `DeleteRenderObject` leaves it, because extras are appended to
// those already there. When the base class refuses the group, nothing here is changed.
bool CVehicleModelInfo::SetElementGroup(SceneElementGroup* newGroup) {
    if (!CElementGroupModelInfo::SetElementGroup(newGroup)) {
        return false;
    }
    // Goes by frame names, so it must run before `PrepareParts` moves meshes off their named
    // frames.
    SetElementCallbacks();

    std::vector<FramePartName> parts;
    for (const VehicleFrameRole& role : GetVehicleFrameRoles(vehicleType)) {
        if (!role.Has(VehicleFrameFlag::NotAPart)) {
            parts.push_back({role.name, role.id});
        }
    }
    // `PrepareParts` and `AddWheels` find frames by these ids, and `TakePositionsAndExtras` looks
    // among the frames left without one.
    AssignFramePartIds(group, parts);

    numDoors = 0;
    TakePositionsAndExtras();
    PrepareParts();
    AddWheels();
    CollectPaintMaterials();
    currentColours = {kUnpainted, kUnpainted};
    return true;
}

void CVehicleModelInfo::TakePositionsAndExtras() {
    using namespace VehicleFrameFlag;
    for (const VehicleFrameRole& role : GetVehicleFrameRoles(vehicleType)) {
        // Roles with `Position` or `Extra` are handled here and the rest in `PrepareParts`, so
        // each door is counted once over the two loops.
        SceneFrame* frame = role.Has(Position | Extra) ? FindUnassignedFrame(group, role.name) : nullptr;
        if (frame == nullptr) {
            continue;
        }
        numDoors += role.Has(Door) ? 1 : 0;
        if (role.Has(Position)) {
            // Must be read before the frame is destroyed. For these roles the id is an index into
            // `positions`.
            positions[role.id] = PositionInModel(frame);
            DestroyBranch(frame);
        } else {
            CutOutExtra(frame, role);
        }
    }
}

// Keeps the first mesh of the frame and destroys the others. Once cut out, the element and its
// frame belong to neither group nor frame tree, and `DeleteRenderObject` has to destroy them. With
// six extras stored, a seventh is logged and destroyed.
void CVehicleModelInfo::CutOutExtra(SceneFrame* frame, const VehicleFrameRole& role) {
    SceneElement* element = frame->GetFirstObject();
    if (element == nullptr || numExtras == kMaxExtras) {
        LogError("Model %s: the extra \"%s\" has no mesh or is one too many", GetName(), GetFrameName(frame));
        DestroyBranch(frame);
        return;
    }
    DestroyElementsOf(frame, element);
    group->RemoveElement(element);
    SceneFrame::RemoveChild(frame);
    CRenderVisibility::SetElementFlags(element, VisibilityFlagsOf(role));
    extras[numExtras++] = element;
}

void CVehicleModelInfo::PrepareParts() {
    using namespace VehicleFrameFlag;
    for (const VehicleFrameRole& role : GetVehicleFrameRoles(vehicleType)) {
        // Positions must be skipped because their ids are not part ids: on a train, 2 is the
        // `LeftEntry` position but also the `RightDoor` part.
        SceneFrame* frame = role.Has(Position | Extra) ? nullptr : FindFrameByPartId(group, role.id);
        if (frame == nullptr) {
            continue;
        }
        numDoors += role.Has(Door) ? 1 : 0;
        if (role.Has(Damageable)) {
            // Done before the flags are set, so that the meshes brought up from child frames get
            // them too.
            GatherElements(frame, frame);
            DrawDamagedLikeIntact(frame);
        }
        const uint16_t flags = VisibilityFlagsOf(role);
        frame->ForAllObjects([flags](SceneElement* element) { CRenderVisibility::SetElementFlags(element, flags); });
    }
}

bool CVehicleModelInfo::HasHandlingFlag(HandlingFlag flag) const {
    // Without a handling table each flag reads as false, so the table has to be there before the
    // element group arrives.
    return gHandlingTable != nullptr && gHandlingTable->records[handlingId].Has(flag);
}

uint16_t CVehicleModelInfo::VisibilityFlagsOf(const VehicleFrameRole& role) const {
    using namespace VehicleFrameFlag;
    uint16_t flags = 0;
    if (role.Has(Windscreen)) {
        // The tank's windscreen frame is not glass.
        if (CModelInfoStore::Get(FixedModel::Tank) == this) {
            // Drops the role's other flags too, not just the windscreen one.
            return 0;
        }
        flags |= PartVisibility::Windscreen;
    }
    if (role.Has(AlwaysCulledFromBehind)) {
        flags |= PartVisibility::AlwaysCulledFromBehind;
    }

    // A part gets one side at most, and front wins. `Rear | Left` gives `Left`, or `Rear` if the
    // handling has `TwinRearDoors`; `Rear` alone gives `Rear`.
    if (role.Has(Front)) {
        flags |= PartVisibility::Front;
    } else if (role.Has(Rear) && (!role.Has(Left | Right) || HasHandlingFlag(HandlingFlag::TwinRearDoors))) {
        flags |= PartVisibility::Rear;
    } else if (role.Has(Left)) {
        flags |= PartVisibility::Left;
    } else if (role.Has(Right)) {
        flags |= PartVisibility::Right;
    }

    if (role.Has(RearDoor)) {
        flags |= PartVisibility::RearDoor;
    } else if (role.Has(FrontDoor)) {
        flags |= PartVisibility::FrontDoor;
    }
    if (role.Has(DrawnAsExtra)) {
        flags |= PartVisibility::Extra;
    }
    return flags;
}

void CVehicleModelInfo::AddWheels() {
    CSimpleModelInfo* model = CModelInfoStore::GetSimple(wheelModel);
    for (const VehicleFrameRole& role : GetVehicleFrameRoles(vehicleType)) {
        SceneFrame* frame = role.Has(VehicleFrameFlag::Wheel) ? FindFrameByPartId(group, role.id) : nullptr;
        if (frame == nullptr) {
            continue;
        }
        // With no wheel model at all the frames go too.
        if (wheelModel == kNone) {
            DestroyBranch(frame);
            continue;
        }
        // A wheel model that is not loaded leaves the frame bare; the suspension still needs its position.
        if (SceneObject* instance = model != nullptr ? model->CreateInstance() : nullptr) {
            SceneElement* wheel = instance->AsElement();
            // The instance's own frame has to go before `SetFrame`; afterwards `GetFrame` would
            // return the vehicle's frame.
            SceneFrame::Destroy(wheel->GetFrame());
            wheel->SetFrame(frame);
            group->AddElement(wheel);
            wheel->SetRenderCallback(kWheelCallback);
            frame->Scale({wheelScale, wheelScale, wheelScale}, SceneCombine::PreMultiply);
        }
    }
}

void CVehicleModelInfo::RemoveWheels() {
    // Undoes the scaling of `AddWheels`: 0.5 is followed by 2. `wheelScale` must therefore not
    // change while wheels are attached. The frames stay, so that `AddWheels` can find them again.
    const float unscale = wheelScale != 0.0f ? 1.0f / wheelScale : 1.0f;
    group->ForAllElements([unscale](SceneElement* element) {
        if (element->renderCallback == kWheelCallback) {
            element->GetFrame()->Scale({unscale, unscale, unscale}, SceneCombine::PreMultiply);
            SceneElement::Destroy(element);
        }
    });
}

void CVehicleModelInfo::CollectPaintMaterials() {
    PaintMaterials* const lists[] = {&primaryMaterials, &secondaryMaterials};
    std::array<int, 2> counts{};
    const auto collect = [&](SceneMaterial* material) {
        for (size_t paint = 0; paint < counts.size(); ++paint) {
            // The material's own alpha plays no part in the comparison.
            if (material->GetColour().WithAlpha(kWhite.alpha) != kPaintMarkers[paint]) {
                continue;
            }
            // White matches neither marker, so a material shared by several elements is listed
            // only once. One that no longer fits in the list is whitened as well, and stays out of
            // reach of painting.
            material->SetColour(kWhite);
            if (counts[paint] < kMaxPaintMaterials) {
                (*lists[paint])[counts[paint]++] = material;
                mostPaintMaterials[paint] = std::max(mostPaintMaterials[paint], counts[paint]);
            } else {
                LogError("Model %s: more than %d materials of one paint colour", GetName(), kMaxPaintMaterials);
            }
        }
    };
    const auto search = [&collect](const SceneElement* element) {
        // Unused slots of `extras` are null and pass through here too.
        if (element != nullptr && element->GetGeometry() != nullptr) {
            element->GetGeometry()->ForAllMaterials(collect);
        }
    };
    group->ForAllElements(search);
    std::for_each(extras.begin(), extras.end(), search);
}

void CVehicleModelInfo::DeleteRenderObject() {
    // The member is emptied first and the loop runs over the old values. With image data the
    // extras are part of the image, so only the pointers are dropped.
    for (SceneElement* extra : std::exchange(extras, {})) {
        if (extra != nullptr && !gDataMode.imageData) {
            DestroyBranch(extra->GetFrame());
        }
    }
    numExtras = 0;
    primaryMaterials = {};
    secondaryMaterials = {};
    // The wheels are instances of another model, made here even for a group that lives in an image.
    if (group != nullptr) {
        RemoveWheels();
    }
    CElementGroupModelInfo::DeleteRenderObject();
}

int CVehicleModelInfo::GetMaxPassengers(int modelIndex) {
    constexpr int kCoachSeats = 8;
    constexpr int kTrainSeats = 2;

    const CVehicleModelInfo* model = CModelInfoStore::GetVehicle(modelIndex);
    if (model == nullptr || model->vehicleType == eVehicleType::Boat || modelIndex == FixedModel::Gunship) {
        return 0;
    }
    if (modelIndex == FixedModel::Train) {
        return kTrainSeats;
    }
    if (modelIndex == FixedModel::FireEngine) {
        return 1;
    }
    // Otherwise one door is the driver's, so four doors give three passengers. Zero is handled
    // apart, as it would give -1.
    if (model->numDoors == 0) {
        return modelIndex == FixedModel::ToyCar ? 0 : 1;
    }
    return modelIndex == FixedModel::Coach ? kCoachSeats : model->numDoors - 1;
}

CVector CVehicleModelInfo::GetWheelPosition(int wheel) const {
    constexpr int kWheelParts[CarWheel::Count] = {CarPart::WheelFrontLeft, CarPart::WheelRearLeft,
                                                  CarPart::WheelFrontRight, CarPart::WheelRearRight};
    // Tested before the table is indexed. The order is left side, then right, front before rear:
    // wheel 1 is the rear left.
    const bool known = wheel >= 0 && wheel < CarWheel::Count;
    const SceneFrame* frame = known ? FindFrameByPartId(group, kWheelParts[wheel]) : nullptr;
    return frame != nullptr ? frame->localMatrix.position : CVector();
}

void* CVehicleModelInfo::WriteRenderObjectToBlob(cRelocBlobWriter& writer) {
    if (group == nullptr) {
        return nullptr;
    }
    // The wheels are another model's; they are made again after loading.
    RemoveWheels();
    // From here on the writer's copy is used, since the slots registered below must lie in the
    // written data.
    VehicleImageRecord* record =
        writer.AddCopy(VehicleImageRecord{group, numExtras, extras, primaryMaterials, secondaryMaterials});
    if (vehicleType == eVehicleType::Ferry) {
        // Only the image loses the list; the model in memory keeps its own.
        record->primaryMaterials = {};
    }
    CElementGroupModelInfo::WriteRenderObjectToBlob(writer);
    writer.AddPointer(&record->group);
    WriteExtrasAndPaint(*record, writer);
    return record;
}

const char* CVehicleModelInfo::AddImageRecordToCheck(const void* record, SceneImageCheck& check) const {
    const auto* stored = static_cast<const VehicleImageRecord*>(record);
    // Must come before any field is read. A returned text names the fault, and null means that
    // none was found here.
    if (!check.Bounds().Holds(stored)) {
        return "the model's record runs out of its image";
    }
    check.AddGroup(stored->group);
    std::ranges::for_each(stored->extras, [&check](const SceneElement* extra) { check.AddElement(extra); });
    for (const PaintMaterials& materials : {stored->primaryMaterials, stored->secondaryMaterials}) {
        std::ranges::for_each(materials, [&check](const SceneMaterial* material) { check.AddMaterial(material); });
    }
    return nullptr;
}

void CVehicleModelInfo::WriteToBlob(cRelocBlobWriter& writer) {
    CElementGroupModelInfo::WriteToBlob(writer);
    WriteExtrasAndPaint(*this, writer);
}

void CVehicleModelInfo::RestoreAfterLoad(void* record, std::string_view modelName) {
    const auto* stored = static_cast<const VehicleImageRecord*>(record);
    CElementGroupModelInfo::RestoreAfterLoad(stored->group, modelName);
    // Keeps a stored count within the array: 9 becomes 6, and -1 becomes 0.
    numExtras = std::clamp<int8_t>(stored->numExtras, 0, kMaxExtras);
    extras = stored->extras;
    primaryMaterials = stored->primaryMaterials;
    secondaryMaterials = stored->secondaryMaterials;
    for (SceneElement* extra : extras) {
        if (extra != nullptr) {
            // The extras are not in the group, so their textures are restored one by one.
            SnapshotRestoreElementTextures(extra);
        }
    }
    currentColours = {kUnpainted, kUnpainted};
    // Needs the group set above. Ids, flags and cut-out extras were settled before writing, so the
    // wheels are the only parts to be made again.
    AddWheels();
}

void CVehicleModelInfo::AddToBlob(cRelocBlobWriter& writer) {
    AddAsClass(writer, kVehiclePrototype);
}
