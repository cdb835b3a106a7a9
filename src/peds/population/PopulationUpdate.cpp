// Each frame: who has fallen behind the player and goes, which dummies near him become objects and back, and
// the one generation step.

#include <cmath>

#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "base/Random.h"
#include "control/camera/Camera.h"
#include "control/camera/CameraTypes.h"
#include "effects/marks/GroundShadows.h"
#include "gameplay/Rampage.h"
#include "peds/Ped.h"
#include "peds/player/PlayerInfo.h"
#include "peds/population/PedPopulation.h"
#include "platform/DetailSettings.h"
#include "render/renderer/RenderVisibility.h"
#include "streaming/ModelIndices.h"
#include "streaming/cutscene/Cutscene.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/SimpleModelInfo.h"
#include "vehicles/Vehicle.h"
#include "world/Pools.h"
#include "world/WorldGrid.h"
#include "world/collision/CollisionModel.h"
#include "world/collision/CollisionTests.h"
#include "world/objects/DummyObject.h"
#include "world/objects/Object.h"

namespace {

constexpr int kPoolSlices = 32;            ///< Objects and dummies are looked at one slice a frame.
constexpr float kDummyRange = 80.0f;       ///< Dummies nearer become objects; objects farther go back.
constexpr float kToyRemovalRange = 120.0f; ///< For road barriers and beach balls.
constexpr float kGangRemovalBonus = 30.0f; ///< Gang members count as this much nearer.
constexpr uint32_t kDeadBodyFadeMs = 30000;
constexpr uint32_t kDeadBodyFadeRampageMs = 15000;
constexpr uint32_t kCopOffScreenMs = 10000;
constexpr uint32_t kOffScreenMs = 4000;
constexpr uint32_t kChalkOutlineMs = 40000;
constexpr float kChalkHalfAxis = 0.9f;
// 256 steps come to about 6.28 radians, one full turn.
constexpr float kChalkTurnStep = 0.02453125f; ///< Radians for each of 256 steps.
constexpr int kMinFreePedSlots = 8;
constexpr uint32_t kSlotKeeperFrame = 4; ///< Of each eight frames.
constexpr float kBuoySinkSpeed = -0.001f;

const CPopulationTier& Tier() {
    return CDetailSettings::GetPopulationTier();
}

CVector Focus() {
    return GetPlayerFocusPoint(kCurrentPlayerIndex);
}

bool IsWindowGlass(int modelIndex) {
    CBaseModelInfo* model = CModelInfoStore::Get(modelIndex);
    if (model == nullptr || !model->IsSimpleOrTime()) {
        return false;
    }
    const SimpleModelFlags flags = model->AsSimple()->flags;
    return flags.Test(SimpleModelFlag::WindowGlass) && !flags.Test(SimpleModelFlag::ModelledWindowGlass);
}

// Gives 0 when the model or its collision is absent, which reduces a sphere test to a point.
float CollisionRadius(int modelIndex) {
    const CBaseModelInfo* model = CModelInfoStore::Get(modelIndex);
    const CCollisionModel* collision = model != nullptr ? model->GetColModel() : nullptr;
    return collision != nullptr ? collision->boundingSphere.radius : 0.0f;
}

// Both ends are inclusive and index 0 is left out, as in the other pool loops here. For a capacity
// of 450, frame 0 covers 1 to 13 and frame 1 covers 14 to 27; after 32 frames the whole pool has
// been seen.
void SliceOf(int capacity, int& first, int& last) {
    const int f = static_cast<int>(CFrameTimer::frameCounter % kPoolSlices);
    first = std::max(1, f * capacity / kPoolSlices);
    last = (f + 1) * capacity / kPoolSlices - 1;
}

// Looks at the home position, not the present one, because that is where the dummy will be placed.
// One result is enough to answer the question, hence the array of one.
bool IsHomeOccupied(const CObject& object) {
    CEntity* found[1] = {};
    const CVector home = object.homeMatrix.position;
    return CWorldGrid::CollectEntitiesTouchingSphere(home, CollisionRadius(object.modelIndex),
                                                     {.vehicles = true, .peds = true}, found) > 0;
}

// Barriers and beach balls go by distance alone. Other temporary objects also go when their time
// is up, where a removalTime of 0 means no limit, or when off screen beyond the shorter range.
void ReviewTemporaryObject(CObject& object, float distance) {
    if (CModelIndices::IsAnyOf(object.modelIndex, {ModelEntry::RoadworkBarrier, ModelEntry::BeachBall})) {
        if (distance > kToyRemovalRange) {
            CWorldGrid::DestroyEntity(&object);
        }
        return;
    }
    if (distance > Tier().pedRemovalRange || (object.removalTime != 0 && object.removalTime < CFrameTimer::gameTime) ||
        (distance > Tier().pedOffScreenRange && !object.IsOnScreen())) {
        CWorldGrid::DestroyEntity(&object);
    }
}

void ReviewObjects(const CVector& focus) {
    int first = 0;
    int last = 0;
    SliceOf(CPools::ObjectPool->GetCapacity(), first, last);
    for (int index = first; index <= last; ++index) {
        CObject* object = CPools::ObjectPool->GetAt(index);
        if (object == nullptr || !object->IsRemovable()) {
            continue;
        }
        const float distance = Distance(object->GetPosition(), focus);
        if (object->ownerKind == ObjectOwnerKind::Temporary) {
            // The home must be out of range as well as the object. Otherwise the dummy, which is
            // placed at home, would be turned straight back into an object by ReviewDummies.
            ReviewTemporaryObject(*object, distance);
        } else if (object->ownerKind != ObjectOwnerKind::Cutscene && distance > kDummyRange &&
                   Distance(object->homeMatrix.position, focus) > kDummyRange && !IsHomeOccupied(*object)) {
            CPedPopulation::ConvertObjectToDummy(object);
        }
    }
}

void ReviewDummies(const CVector& focus) {
    int first = 0;
    int last = 0;
    SliceOf(CPools::DummyPool->GetCapacity(), first, last);
    for (int index = first; index <= last; ++index) {
        CDummy* dummy = CPools::DummyPool->GetAt(index);
        if (dummy != nullptr && Distance(dummy->GetPosition(), focus) < kDummyRange) {
            CPedPopulation::ConvertDummyToObject(dummy);
        }
    }
}

/// Through a scope, or while the player looks behind or aside, what is off screen may come back into view.
bool IsCameraHoldingPeds() {
    const CCameraView& view = gCamera.ActiveView();
    return IsAnyOf(view.mode, eCamMode::Sniper, eCamMode::MovingSniper, eCamMode::PhotoCamera) || view.lookingBehind ||
           view.lookingLeft || view.lookingRight;
}

void LeaveChalkOutline(const CPed& ped) {
    constexpr ShadowTexture kOutlines[] = {ShadowTexture::Outline1, ShadowTexture::Outline2, ShadowTexture::Outline3};
    ShadowShape shape;
    shape.texture = CGroundShadows::GetTexture(kOutlines[Random_Scaled(3)]);
    shape.position = ped.GetPosition();
    const float turn = static_cast<float>(Random_Next() & 255) * kChalkTurnStep;
    // The two half axes are perpendicular and equally long, so the outline is turned at random
    // without being stretched.
    shape.front = {kChalkHalfAxis * std::sin(turn), kChalkHalfAxis * std::cos(turn)};
    shape.side = {kChalkHalfAxis * std::cos(turn), -kChalkHalfAxis * std::sin(turn)};
    shape.colour = {255, 255, 255, 255};
    CGroundShadows::AddTimedShadow(shape, kChalkOutlineMs);
}

// A ped in view is only marked to fade, and ReviewDeadBody deletes it later, once its alpha is 0.
// One out of view is deleted at once, so the caller must not use the ped afterwards.
void RemovePed(CPed& ped) {
    if (ped.flags.Test(EntityFlag::RemoveFromWorld)) {
        return;
    }
    // While a body fades it can come here again each frame; testing the flag keeps it from leaving
    // a new outline every time.
    if (ped.state == ePedState::Dead && !ped.pedFlags.Test(PedFlag::FadingOut)) {
        LeaveChalkOutline(ped);
    }
    if (ped.modelIndex == -1 || !ped.IsOnScreen()) {
        CPedPopulation::DestroyPed(&ped);
    } else {
        ped.pedFlags.Set(PedFlag::FadingOut);
    }
}

/// The distance that the ranges are measured against.
float RemovalDistance(const CPed& ped, const CVector& focus) {
    // Zero keeps the victim inside every range for as long as the vehicle exists.
    if (ped.pedFlags.Test(PedFlag::AccidentVictim) && ped.accidentVehicle) {
        return 0.0f;
    }
    const float distance = Distance2D(ped.GetPosition(), focus);
    return ped.IsGangType() ? distance - kGangRemovalBonus : distance;
}

/// False when the ped was deleted.
bool ReviewDeadBody(CPed& ped) {
    if (ped.state == ePedState::Dead) {
        const uint32_t fadeAfter = CRampage::IsRunning() ? kDeadBodyFadeRampageMs : kDeadBodyFadeMs;
        if (CFrameTimer::gameTime > ped.injuries.deathTime + fadeAfter) {
            ped.pedFlags.Set(PedFlag::FadingOut);
        }
    }
    // This also finishes the fades that RemovePed started, so it applies to living peds as well as
    // to bodies.
    if (ped.pedFlags.Test(PedFlag::FadingOut) && CRenderVisibility::GetGroupAlpha(ped.renderObject) == 0) {
        CPedPopulation::DestroyPed(&ped);
        return false;
    }
    return true;
}

// Distance falls into bands. Beyond the absolute range everyone goes; beyond the removal range
// everyone not flagged to be kept; beyond the off-screen range those unseen once their time has
// run out. Nearer than that, the time is renewed. The camera's factor widens the two outer ranges
// but not the off-screen one.
void ReviewPed(CPed& ped, const CVector& focus) {
    if (!ReviewDeadBody(ped)) {
        return;
    }
    const float speed = CPedPopulation::SpeedFactor();
    const float camera = gCamera.m_rawLodMultiplier;
    const float distance = RemovalDistance(ped, focus);
    if (distance > camera * Tier().pedAbsoluteRemovalRange * speed ||
        (!ped.pedFlags.Test(PedFlag::KeptBeyondRemovalRange) && distance > speed * Tier().pedRemovalRange * camera)) {
        RemovePed(ped);
    } else if (distance > speed * Tier().pedOffScreenRange) {
        if (ped.offScreenTime < CFrameTimer::gameTime && !ped.IsOnScreen() && !IsCameraHoldingPeds()) {
            RemovePed(ped);
        }
    } else {
        // Renewed every frame while near, so the grace period runs from the last frame in range. A
        // ped last near at 50000 ms can go after 54000, a cop after 60000.
        ped.offScreenTime = CFrameTimer::gameTime + (ped.IsCop() ? kCopOffScreenMs : kOffScreenMs);
    }
}

// The whole pool is examined each frame, unlike objects and dummies. Peds in vehicles are passed
// over.
void ReviewPeds(const CVector& focus) {
    for (int index = CPools::PedPool->GetCapacity() - 1; index >= 1; --index) {
        CPed* ped = CPools::PedPool->GetAt(index);
        if (ped != nullptr && !ped->IsPlayer() && ped->IsDisposable() && !ped->inVehicle) {
            ReviewPed(*ped, focus);
        }
    }
}

void RemovalPass() {
    const CVector focus = Focus();
    ReviewObjects(focus);
    ReviewDummies(focus);
    ReviewPeds(focus);
}

/// Frees a slot when the pool runs low, at the cost of the disposable ped farthest from the camera.
void KeepPedSlotsFree() {
    // Runs on frames 4, 12, 20 and so on, and frees at most one slot each time. The chosen ped is
    // deleted without a fade, even if it is on screen.
    if ((CFrameTimer::frameCounter & 7) != kSlotKeeperFrame || CPools::PedPool->CountFree() >= kMinFreePedSlots) {
        return;
    }
    const CVector camera = gCamera.GetPosition();
    CPed* farthest = nullptr;
    float farthestDistance = 0.0f;
    for (int index = CPools::PedPool->GetCapacity() - 1; index >= 1; --index) {
        CPed* ped = CPools::PedPool->GetAt(index);
        if (ped == nullptr || ped->IsPlayer() || !ped->IsDisposable()) {
            continue;
        }
        const float distance = Distance(ped->GetPosition(), camera);
        // The null test lets the first candidate be taken even at distance 0.
        if (farthest == nullptr || distance > farthestDistance) {
            farthest = ped;
            farthestDistance = distance;
        }
    }
    if (farthest != nullptr) {
        CPedPopulation::DestroyPed(farthest);
    }
}

void RunGeneration(bool generate) {
    // Done before the early return, so the totals stay current on frames that generate nobody.
    CPedPopulation::UpdateTotals();
    if (!generate || CPedPopulation::generationSuppressed || CutsceneRunning) {
        return;
    }
    const float speed = CPedPopulation::SpeedFactor();
    const float camera = gCamera.m_rawLodMultiplier;
    const CPopulationTier& tier = Tier();
    // The hidden ring is the last 10 units inside the off-screen range, so new peds there start
    // within the distance at which ReviewPed renews their time. With a range of 40 and a speed
    // factor of 1.5 it runs from 50 to 60.
    CPedPopulation::GeneratePeds(camera * tier.pedInnerSpawnRadius * speed, camera * tier.pedOuterSpawnRadius * speed,
                                 speed * tier.pedOffScreenRange - 10.0f, speed * tier.pedOffScreenRange);
}

} // namespace

// Removal comes first, so that the slots it frees are available to the generation in the same
// frame. The suppression flag is cleared at the end of every call, even during the start delay, so
// it has to be set again for each frame to be skipped.
void CPedPopulation::Update(bool generate) {
    RemovalPass();
    KeepPedSlotsFree();
    if (startDelay != 0) {
        if (--startDelay == 0) {
            InitialFill();
        }
    } else {
        RunGeneration(generate);
    }
    generationSuppressed = false;
}

// Ignores distance and whether the home is occupied, unlike the review during play.
void CPedPopulation::ConvertAllObjectsToDummies() {
    for (int index = CPools::ObjectPool->GetCapacity() - 1; index >= 1; --index) {
        CObject* object = CPools::ObjectPool->GetAt(index);
        if (object != nullptr && object->IsRemovable()) {
            ConvertObjectToDummy(object);
        }
    }
}

void CPedPopulation::ConvertObjectToDummy(CObject* object) {
    // Without a model it was never part of the map, and a dummy of it would outlive every restart.
    if (object->modelIndex < 0) {
        return;
    }
    // The dummy is built from the object, so the object must still exist here. If none is made,
    // the object simply stays.
    CDummyObject* dummy = new CDummyObject(*object);
    if (dummy == nullptr) {
        return;
    }
    // The dummy returns to the original place, wherever the object has been pushed since.
    dummy->matrix = object->homeMatrix;
    dummy->UpdateRenderFrame();
    if (IsWindowGlass(object->modelIndex)) {
        dummy->flags.Clear(EntityFlag::Visible);
    }
    CWorldGrid::DestroyEntity(object);
    CWorldGrid::AddEntity(dummy);
}

// A model without collision cannot touch anything, so its place counts as free. Only vehicles are
// tested; peds and other objects do not block the change.
bool CPedPopulation::IsDummyPlaceFree(CDummy* dummy) {
    const CBaseModelInfo* model = CModelInfoStore::Get(dummy->modelIndex);
    const CCollisionModel* collision = model != nullptr ? model->GetColModel() : nullptr;
    if (collision == nullptr) {
        return true;
    }
    const CVector& at = dummy->GetPosition();
    const float radius = collision->boundingSphere.radius;
    const CSectorRange range = CSectorRange::Within(at.x - radius, at.y - radius, at.x + radius, at.y + radius);
    bool free = true;
    // A vehicle can be listed in several sectors. A new scan code lets Stamp accept each one once,
    // so the costly model test is not repeated.
    CWorldGrid::AdvanceScanCode();
    CWorldGrid::ForEachSector(range, [&](CSector& sector) {
        for (const SectorList list : {SectorList::Vehicles, SectorList::VehiclesOverlap}) {
            for (CEntity* entity : sector[list]) {
                // After the first contact the remaining vehicles are skipped, as the lambda cannot
                // end the sector walk itself.
                if (free && CWorldGrid::Stamp(*entity) &&
                    CCollisionTests::ModelVsModel(dummy->matrix, *collision, entity->matrix, entity->GetColModel(),
                                                  CWorldGrid::scratchContacts) > 0) {
                    free = false;
                }
            }
        }
    });
    return free;
}

void CPedPopulation::ConvertDummyToObject(CDummy* dummy) {
    if (!IsDummyPlaceFree(dummy)) {
        return;
    }
    // The object is made before the dummy is destroyed, because it is built from it. From the
    // destruction on, only the object's own modelIndex may be read.
    CObject* object = new CObject(*dummy);
    if (object == nullptr) {
        return;
    }
    CWorldGrid::DestroyEntity(dummy);
    CWorldGrid::AddEntity(object);
    if (IsWindowGlass(object->modelIndex)) {
        object->flags.Clear(EntityFlag::Visible);
    } else if (CModelIndices::Is(object->modelIndex, ModelEntry::Buoy)) {
        // The slight downward speed, the cleared rest flag and the place in the moving list set
        // the buoy in motion from the start instead of leaving it at rest like other converted
        // objects.
        object->moveSpeed = {0.0f, 0.0f, kBuoySinkSpeed};
        object->flags.Clear(EntityFlag::AtRest);
        object->flags.Set(EntityFlag::Floating);
        object->LinkToMovingList();
    }
}
