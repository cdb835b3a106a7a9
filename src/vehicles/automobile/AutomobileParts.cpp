// The look of a car's damaged parts, the parts that fly off, and their repair.

#include "audio/SoundFrontEnd.h"
#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "control/camera/Camera.h"
#include "effects/scenery/GlassShards.h"
#include "render/renderer/RenderVisibility.h"
#include "render/scene/SceneElementGroup.h"
#include "render/scene/SceneFrame.h"
#include "streaming/modelinfo/FixedModels.h"
#include "vehicles/automobile/Automobile.h"
#include "vehicles/automobile/CarFrames.h"
#include "world/WorldGrid.h"
#include "world/objects/Object.h"

#include <algorithm>

namespace {

// Checked against the count of all temporary objects, so other debris uses up the same allowance.
constexpr int kMaxFlyingParts = 40;

/// The built-in model that a loose part collides as.
struct LooseShape {
    int model;
    // Along the car's length, in the part's own space.
    float centreOfMassY;
};

/// By eFlyingPartKind.
constexpr LooseShape kLooseShapes[] = {{FixedModel::LooseBumper, 0.0f}, {FixedModel::LooseWheel, 0.0f},
                                       {FixedModel::LooseDoor, -0.5f},  {FixedModel::LooseBonnet, 0.4f},
                                       {FixedModel::LooseBoot, -0.3f},  {FixedModel::LoosePanel, 0.0f}};

void GiveLook(CObject& object, const CAutomobile& car, int part, eFlyingPartKind kind, const SceneElement& element) {
    // Rows must follow the order of eFlyingPartKind, with Panel last. Any kind beyond Panel is cut
    // back to that row rather than reading past the table.
    const LooseShape& shape = kLooseShapes[static_cast<int>(std::min(kind, eFlyingPartKind::Panel))];
    // The windscreen collides as a bonnet, but its centre of mass still comes from the row of its
    // kind.
    object.SetModelIndexNoInstance(part == CarPart::Windscreen ? FixedModel::LooseBonnet : shape.model);
    object.centreOfMass = {0.0f, shape.centreOfMassY, 0.0f};
    object.flags.Set(EntityFlag::DrawSorted, kind == eFlyingPartKind::Door);
    object.flags.Set(EntityFlag::NoLodChoice);
    object.flags.Set(EntityFlag::Scorched, car.flags.Test(EntityFlag::Scorched));
    object.SetColourSourceModel(car.modelIndex);
    object.objectFlags.Set(ObjectFlag::UsesVehicleColours);
    object.primaryColour = car.primaryColour;
    object.secondaryColour = car.secondaryColour;

    SceneFrame* frame = SceneFrame::Create();
    // The new frame has no parent, so it takes the part's world matrix rather than the one
    // relative to the body.
    frame->Transform(car.partFrames[part]->GetWorldMatrix(), SceneCombine::Replace);
    // The car keeps its own element, which a repair shows again.
    SceneElement* copy = element.Clone();
    copy->SetFrame(frame);
    // The car's own callbacks cull a part by where it sits on the body.
    copy->SetRenderCallback(nullptr);
    // The part flies off from where it sat on the body.
    object.matrix = frame->GetWorldMatrix().ToMatrix();
    object.AttachRenderObject(copy);
}

// Sets general values; SpawnFlyingPart overrides some of them for wheels afterwards.
void MakeDebris(CObject& object) {
    object.mass = 10.0f;
    object.turnMass = 25.0f;
    object.airResistance = 0.97f;
    object.elasticity = 0.1f;
    object.buoyancy = 0.10666667f;
    object.ownerKind = ObjectOwnerKind::Temporary;
    object.flags.Clear(EntityFlag::AtRest);

    // The more there are, the sooner they go.
    const int count = ++CObject::numTemporaryObjects;
    // The count already includes this object: the 10th lasts 20 seconds, the 11th 10 seconds and
    // the 21st 4 seconds.
    object.removalTime = CFrameTimer::gameTime + (count <= 10 ? 20000 : (count <= 20 ? 10000 : 4000));
}

/// `onTop` is for the parts that face the sky, which leave upwards.
void Launch(CObject& object, const CAutomobile& car, bool onTop) {
    // On an overturned car these parts face the ground, so they get no lift.
    const bool lifts = onTop && car.GetUp().z > 0.0f;
    const float rise = car.moveSpeed.z;
    // A rise of 0.2 becomes 0.3. With a fall of -0.1, a lifting part is thrown up at 0.04 + 0.15 =
    // 0.19, while any other part falls at -0.025.
    object.moveSpeed = {car.moveSpeed.XY() * 0.75f,
                        rise > 0.0f ? rise * 1.5f : (lifts ? 0.04f - rise * 1.5f : rise * 0.25f)};
    object.turnSpeed = car.turnSpeed * 2.0f;

    // Outwards from the car's centre. It relies on GiveLook having already put the object where
    // the part sat.
    CVector push = (object.GetPosition() - car.GetPosition()).Normalised();
    if (onTop) {
        push += car.GetUp();
    }
    if (lifts) {
        object.matrix.position += car.GetUp() * car.moveSpeed.Length2D();
    }
    object.AddMoveForceClamped(push);

    const CVector toCamera = gCamera.GetPosition() - car.GetPosition();
    // Throws parts of a visible wreck towards the camera unless they are leaving away from it.
    // `toCamera` keeps its length here, so the margin of -0.5 narrows with distance: at 10 units
    // and a push of length 1 it allows a cosine of just -0.05.
    if (car.IsWrecked() && car.IsVisibleAndOnScreen() && DotProduct(toCamera, push) > -0.5f) {
        object.AddMoveForceClamped((toCamera.Normalised() + CVector(0.0f, 0.0f, 0.3f)) * 5.0f);
    }
}

eFlyingPartKind KindOfDoor(int door) {
    return door == CarDoor::Bonnet ? eFlyingPartKind::Bonnet
                                   : (door == CarDoor::Boot ? eFlyingPartKind::Boot : eFlyingPartKind::Door);
}

/// A locked door can only be dented, and some boots have no hinge to hang from.
eDoorStatus PossibleDoorStatus(const CAutomobile& car, int door) {
    const eDoorStatus status = car.damageState.GetDoorStatus(door);
    const bool holds = !IsAnyOf(car.doorLock, eDoorLock::None, eDoorLock::Unlocked, eDoorLock::LockedButWeak);
    // Side doors start at FrontLeft, so a lock never holds the bonnet or the boot. The comparison
    // needs Swinging and Missing to come after Dented in eDoorStatus.
    if (holds && door >= CarDoor::FrontLeft && status >= eDoorStatus::Swinging) {
        return eDoorStatus::Dented;
    }
    const bool fallsOff = door == CarDoor::Boot && car.handling->Has(HandlingFlag::BootComesOff);
    return fallsOff && status == eDoorStatus::Swinging ? eDoorStatus::Missing : status;
}

} // namespace

// Returns whether the part now looks damaged. Any status other than Dented or Missing leaves it
// untouched.
bool CAutomobile::ShowPanelStatus(int part, int panel, eFlyingPartKind kind, bool noSpawn) {
    const ePanelStatus panelStatus = damageState.GetPanelStatus(panel);
    if (!HasComponent(part) || !IsAnyOf(panelStatus, ePanelStatus::Dented, ePanelStatus::Missing)) {
        return false;
    }
    const bool missing = panelStatus == ePanelStatus::Missing;
    if (missing && !noSpawn) {
        // Must come before the part is hidden, since SpawnFlyingPart copies the element that is
        // visible and gives up if there is none.
        SpawnFlyingPart(part, kind);
    }
    ShowPartVariant(partFrames[part], missing ? PartVariant::None : PartVariant::Damaged);
    return true;
}

void CAutomobile::SetBumperState(int part, int panel, bool noSpawn) {
    if (ShowPanelStatus(part, panel, eFlyingPartKind::Bumper, noSpawn)) {
        vehicleFlags.Set(VehicleFlag::LooksDamaged);
    }
}

void CAutomobile::SetPanelState(int part, int panel, bool noSpawn) {
    // These effects come on top of the change of look, which ShowPanelStatus makes for the
    // windscreen as for any other panel.
    if (panel == CarPanel::Windscreen && HasComponent(part)) {
        const ePanelStatus glass = damageState.GetPanelStatus(panel);
        if (glass == ePanelStatus::Missing && noSpawn) {
            CGlassShards::SmashWindscreen(*this);
        } else if (glass == ePanelStatus::Dented) {
            CSoundFrontEnd::AddEntityEvent(audioHandle, eSoundEvent::WindscreenCracked);
        }
    }
    ShowPanelStatus(part, panel, eFlyingPartKind::Panel, noSpawn);
}

void CAutomobile::SetDoorState(int part, int door, bool noSpawn) {
    SceneFrame* frame = GetPartFrame(part);
    if (frame == nullptr) {
        return;
    }
    // Stores the limited status back, so the damage record agrees with what is shown. A swinging
    // boot that cannot hang becomes Missing here and flies off below.
    damageState.SetDoorStatus(door, PossibleDoorStatus(*this, door));
    switch (damageState.GetDoorStatus(door)) {
    case eDoorStatus::Intact:
        return;
    case eDoorStatus::Dented:
        ShowPartVariant(frame, PartVariant::Damaged);
        break;
    case eDoorStatus::Swinging:
        // An open door leaves its usual place on the body, which the culling by position counts
        // on.
        SetPartNeverCulled(frame, true);
        break;
    case eDoorStatus::Missing:
        if (!noSpawn) {
            SpawnFlyingPart(part, KindOfDoor(door));
        }
        ShowPartVariant(frame, PartVariant::None);
        break;
    }
    vehicleFlags.Set(VehicleFlag::LooksDamaged);
}

// Returns null when the part has nothing visible, when there is too much debris, or when the world
// does not take the object. Callers here carry on regardless and still hide the part.
CObject* CAutomobile::SpawnFlyingPart(int part, eFlyingPartKind kind) {
    const SceneElement* element = FindVisiblePartObject(GetPartFrame(part));
    if (element == nullptr || CObject::numTemporaryObjects >= kMaxFlyingParts) {
        return nullptr;
    }
    auto* object = new CObject();
    if (object == nullptr) {
        return nullptr;
    }
    GiveLook(*object, *this, part, kind, *element);
    MakeDebris(*object);
    Launch(*object, *this,
           part == CarPart::Windscreen || IsAnyOf(kind, eFlyingPartKind::Bonnet, eFlyingPartKind::Boot));
    // Has to follow MakeDebris and Launch, which set the same fields.
    if (kind == eFlyingPartKind::Wheel) {
        object->turnMass = 5.0f;
        object->turnSpeed.x = 0.5f;
        object->airResistance = 0.99f;
    }
    // Set before the object enters the world, as it starts out overlapping the car.
    object->ignoredEntity = this;
    // A refused object belongs to nobody else, so it is deleted here.
    if (!CWorldGrid::AddEntity(object)) {
        delete object;
        return nullptr;
    }
    return object;
}

void CAutomobile::ResetDamageState() {
    damageState.Reset();
    // Such a car has no side doors to lose, so after the reset they are marked as already gone.
    if (handling->Has(HandlingFlag::NoSideDoors)) {
        for (int door = CarDoor::FrontLeft; door < CarDoor::Count; ++door) {
            damageState.SetDoorStatus(door, eDoorStatus::Missing);
        }
    }
}

void CAutomobile::Fix() {
    ResetDamageState();
    vehicleFlags.Clear(VehicleFlag::LooksDamaged);
    if (const SceneElementGroup* group = GetElementGroup()) {
        group->ForAllElements([](SceneElement* element) {
            // Shows every element not flagged as damaged, which also brings back parts that had
            // been hidden as missing.
            element->SetRendered((CRenderVisibility::GetElementFlags(element) & PartVisibility::Damaged) == 0);
        });
    }
    // Puts swung or bent parts back in their resting pose. Parts numbered before FrontBumper are
    // left alone.
    for (int part = CarPart::FrontBumper; part < CarPart::Count; ++part) {
        PoseFrame(partFrames[part], CMatrix());
    }
}
