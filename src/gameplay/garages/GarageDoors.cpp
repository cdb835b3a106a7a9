// Finding a garage's doors among the map's objects and dummies, and moving them with the door position.

#include "gameplay/garages/GarageSystem.h"

#include "peds/PedFlags.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "streaming/ModelIndices.h"
#include "world/Dummy.h"
#include "world/Pools.h"
#include "world/WorldGrid.h"
#include "world/collision/CollisionModel.h"
#include "world/objects/Object.h"

#include <algorithm>
#include <cmath>

namespace {

// Searches the world grid around a garage's centre for entities with door models, keeps up to two
// of them as door1 and door2, and poses them from doorPosition. InitDoors forces a search, records
// where the doors stand as their closed pose, works out the travel and sets the starting state, so
// the doors must stand closed when it runs. Later movement changes doorPosition and goes through
// PlaceDoors or PlaceCrusherArm. Both call ValidateDoors first, because a door's pool slot can be
// freed or reused between two calls.
constexpr float kSearchReach = 20.0f;
constexpr float kSectorMargin = 2.5f;
constexpr float kDefaultTravel = 4.0f;
constexpr float kTravelLoss = 0.1f;
constexpr float kSwingSideShift = 0.8333333f;
constexpr uint8_t kReuseCounterMask = 0x7F;

struct DoorSearch {
    CGarage& garage;
    CVector2D centre;
};

// The low seven bits of the pool handle: 0x1285 gives 0x05. IsDoorCurrent compares them with the
// value TakeDoor stored, which shows when a slot was refilled by another entity. isDummy must
// match the entity's real class, since it picks both the pool and the cast.
uint8_t ReuseCounterOf(const CEntity& entity, bool isDummy) {
    const int32_t handle = isDummy ? CPools::DummyPool->GetHandle(static_cast<const CDummy*>(&entity))
                                   : CPools::ObjectPool->GetHandle(static_cast<const CObject*>(&entity));
    return static_cast<uint8_t>(handle & kReuseCounterMask);
}

/// The door's pool slot still holds the entity that was found, and it is still a door.
bool IsDoorCurrent(const CEntity& door, bool isDummy, uint8_t counter) {
    // The slot is tested first: when it is not in use, the && below stops before the handle and
    // the model index are looked at.
    const bool inUse = isDummy ? CPools::DummyPool->IsRecordInUse(&door) : CPools::ObjectPool->IsRecordInUse(&door);
    return inUse && ReuseCounterOf(door, isDummy) == counter && CGarageSystem::IsDoorModel(door.modelIndex);
}

void TakeDoor(DoorSearch& search, CEntity& entity, bool isDummy) {
    CGarage& garage = search.garage;
    const bool isCrusherBody = CModelIndices::Is(entity.modelIndex, ModelEntry::CrusherBody);
    const bool isCrusherLid = CModelIndices::Is(entity.modelIndex, ModelEntry::CrusherLid);
    // A crusher body takes the first place and a lid the second, in whatever order they are found,
    // because PlaceCrusherArm turns door2. Other doors fill door1 first, and each later find
    // replaces door2, so of three doors A, B and C the garage keeps A and C.
    const bool asFirst = isCrusherBody || (!isCrusherLid && garage.door1 == nullptr);
    if (asFirst) {
        garage.door1 = &entity;
        garage.door1IsDummy = isDummy;
        garage.door1ReuseCounter = ReuseCounterOf(entity, isDummy);
    } else {
        garage.door2 = &entity;
        garage.door2IsDummy = isDummy;
        garage.door2ReuseCounter = ReuseCounterOf(entity, isDummy);
    }
}

void FindDoorsInList(DoorSearch& search, const CEntityList& list, bool isDummy) {
    for (CEntity* entity : list) {
        // The stamp keeps an entity that is listed in several sectors from being taken once as
        // door1 and again as door2.
        if (!CWorldGrid::Stamp(*entity) || !CGarageSystem::IsDoorModel(entity->modelIndex)) {
            continue;
        }
        const CVector& position = entity->GetPosition();
        // A square, not a circle: with the centre at (100, 100) a door at (119, 119) counts and
        // one at (120, 100) does not.
        if (std::abs(position.x - search.centre.x) < kSearchReach &&
            std::abs(position.y - search.centre.y) < kSearchReach) {
            TakeDoor(search, *entity, isDummy);
        }
    }
}

bool IsCrusherPart(const CEntity* entity) {
    return entity != nullptr && (CModelIndices::Is(entity->modelIndex, ModelEntry::CrusherBody) ||
                                 CModelIndices::Is(entity->modelIndex, ModelEntry::CrusherLid));
}

/// Two doors on one side of the garage are one door found twice; the one nearer the centre stays.
void KeepOneDoorPerSide(CGarage& garage, const CVector2D& centre) {
    // The crusher's body and lid have separate roles, so both stay even when they lie on the same
    // side.
    if (garage.door1 == nullptr || garage.door2 == nullptr || IsCrusherPart(garage.door1)) {
        return;
    }
    const CVector2D offset1 = garage.door1->GetPosition().XY() - centre;
    const CVector2D offset2 = garage.door2->GetPosition().XY() - centre;
    // A positive dot product means that the offsets are less than 90 degrees apart. Offsets (3, 0)
    // and (2, 1) give 6, so one door goes; (3, 0) and (-3, 0) give -9, so both stay.
    if (DotProduct(offset1, offset2) <= 0.0f) {
        return;
    }
    // The survivor must end up in door1, from which InitDoors takes the travel. In the example 5
    // <= 9, so door2 moves over; on a tie it does too. Its dummy flag and counter have to move
    // with it, or IsDoorCurrent would check the wrong pool or counter.
    if (offset2.LengthSquared() <= offset1.LengthSquared()) {
        garage.door1 = garage.door2.Get();
        garage.door1IsDummy = garage.door2IsDummy;
        garage.door1ReuseCounter = garage.door2ReuseCounter;
    }
    garage.door2 = nullptr;
}

void PlaceOneDoor(const CGarage& garage, CEntity* door, const CVector2D& closed, float closedHeight) {
    if (door == nullptr) {
        return;
    }
    const float lift = garage.doorPosition;
    CVector position = door->GetPosition();
    position.z = closedHeight + lift;
    if (garage.swingDoor) {
        const CVector forward = door->GetForward();
        // The door also slides at right angles to its forward vector: with forward (0, 1) and a
        // lift of 3 it moves 2.5 units along x. Starting from the closed position, not the current
        // one, keeps the shift from adding up over frames.
        position.x = closed.x + forward.y * kSwingSideShift * lift;
        position.y = closed.y - forward.x * kSwingSideShift * lift;
        // A door without travel stays upright.
        const float angle = garage.doorTravel > 0.0f ? lift / garage.doorTravel * -CGarage::kHalfPi : 0.0f;
        const float sine = std::sin(angle);
        // At full lift the angle is a quarter turn back: forward (0, 1, 0) gives up (1, 0, 0), so
        // the panel lies flat. The right axis is then rebuilt to stay square to the other two.
        door->matrix.up = CVector(-sine * forward.y, forward.x * sine, std::cos(angle));
        door->matrix.right = CrossProduct(door->matrix.up, forward);
    }
    door->SetPosition(position);
    door->UpdateRenderFrame();
}

void PutDoorBack(CEntity* door, const CVector2D& closed, float closedHeight, bool swing) {
    if (door == nullptr) {
        return;
    }
    door->SetPosition({closed.x, closed.y, closedHeight});
    if (door->type == EntityType::Object) {
        // An object door that turns back into a dummy must do so at its closed height.
        static_cast<CObject*>(door)->homeMatrix.position.z = closedHeight;
    }
    if (swing) {
        // Undoes the tilt of PlaceOneDoor, which leaves the forward axis alone, so right can be
        // rebuilt from it.
        door->matrix.up = {0.0f, 0.0f, 1.0f};
        door->matrix.right = CrossProduct(door->matrix.up, door->GetForward());
    }
    door->UpdateRenderFrame();
}

} // namespace

bool CGarageSystem::IsDoorModel(int modelIndex) {
    if (modelIndex < 0 || CModelIndices::GetTable() == nullptr) {
        return false;
    }
    // Walks the enum by value, so the door entries must stay together between Door63 and
    // SpareDoor.
    for (int entry = static_cast<int>(ModelEntry::Door63); entry <= static_cast<int>(ModelEntry::SpareDoor); ++entry) {
        if (CModelIndices::Is(modelIndex, static_cast<ModelEntry>(entry))) {
            return true;
        }
    }
    return CModelIndices::Is(modelIndex, ModelEntry::CrusherBody) ||
           CModelIndices::Is(modelIndex, ModelEntry::CrusherLid);
}

void CGarageSystem::SetupPendingDoors() {
    // An unused record has no rectangle: a search would take any door near the origin.
    for (CGarage& garage : garages) {
        // InitDoors resets doorPosition and state, so a garage that is already set up must not go
        // through it again here.
        if (garage.type != eGarageType::None && !garage.doorsFound) {
            garage.doorsFound = garage.InitDoors();
        }
    }
}

void CGarageSystem::ResetDoorsForRestart() {
    for (CGarage& garage : garages) {
        if (garage.type == eGarageType::None) {
            continue;
        }
        garage.ValidateDoors(true);
        PutDoorBack(garage.door1, garage.door1ClosedPosition, garage.door1ClosedHeight, garage.swingDoor);
        PutDoorBack(garage.door2, garage.door2ClosedPosition, garage.door2ClosedHeight, garage.swingDoor);
    }
}

bool CGarage::InitDoors() {
    ValidateDoors(true);
    if (door1 != nullptr) {
        door1ClosedPosition = door1->GetPosition().XY();
        door1ClosedHeight = door1->GetPosition().z;
    }
    if (door2 != nullptr) {
        door2ClosedPosition = door2->GetPosition().XY();
        door2ClosedHeight = door2->GetPosition().z;
    }
    if (door1 != nullptr) {
        const CBox3D& box = door1->GetColModel().boundingBox;
        // The height of door1's box less 0.1: a box from -1.5 to 1.5 gives a travel of 2.9. Both
        // doors share this travel.
        doorTravel = box.max.z - box.min.z - kTravelLoss;
    } else {
        doorTravel = kDefaultTravel;
    }
    doorPosition = 0.0f;
    state = eGarageState::Closed;
    if (IsBombShop() || type == eGarageType::Respray || type == eGarageType::CrusherRectangle) {
        state = eGarageState::Open;
        doorPosition = doorTravel;
    } else if (type == eGarageType::CrusherOriented) {
        state = eGarageState::Open;
        // For this type doorPosition is an angle in radians and not a height, so it starts at a
        // quarter turn instead of at doorTravel.
        doorPosition = kHalfPi;
    }
    if (type == eGarageType::CrusherOriented) {
        PlaceCrusherArm();
    } else {
        PlaceDoors();
    }
    return doorTravel > 0.0f;
}

void CGarage::ValidateDoors(bool force) {
    // refreshDoors is a request for one search: it is merged into force and cleared, so the next
    // call does not repeat it.
    force = force || refreshDoors;
    refreshDoors = false;
    // A watched door that has become null was destroyed: a dummy door becomes an object near the player.
    const bool stale = (door1 != nullptr ? !IsDoorCurrent(*door1, door1IsDummy, door1ReuseCounter) : door1Expected) ||
                       (door2 != nullptr ? !IsDoorCurrent(*door2, door2IsDummy, door2ReuseCounter) : door2Expected);
    if (stale || force) {
        FindDoors();
    }
}

void CGarage::FindDoors() {
    door1 = nullptr;
    door2 = nullptr;
    door1Expected = door2Expected = false;
    if (CPools::ObjectPool == nullptr || CPools::DummyPool == nullptr) {
        return;
    }
    DoorSearch search{*this, rectangle.Centre()};
    // 2.5 * 40 takes in 100 units on either side, well past the 20 that FindDoorsInList accepts.
    // The clamp keeps a garage near the map's edge within the grid's indices.
    const int firstColumn = std::clamp(CWorldGrid::SectorIndex(search.centre.x - kSectorMargin * 40.0f), 0, 99);
    const int lastColumn = std::clamp(CWorldGrid::SectorIndex(search.centre.x + kSectorMargin * 40.0f), 0, 99);
    const int firstRow = std::clamp(CWorldGrid::SectorIndex(search.centre.y - kSectorMargin * 40.0f), 0, 99);
    const int lastRow = std::clamp(CWorldGrid::SectorIndex(search.centre.y + kSectorMargin * 40.0f), 0, 99);
    // Without a new scan code, entities stamped by an earlier scan would be passed over.
    CWorldGrid::AdvanceScanCode();
    CWorldGrid::ForEachSector({firstRow, lastRow, firstColumn, lastColumn}, [&](CSector& sector) {
        FindDoorsInList(search, sector[SectorList::Objects], false);
        FindDoorsInList(search, sector[SectorList::ObjectsOverlap], false);
        FindDoorsInList(search, sector[SectorList::Dummies], true);
        FindDoorsInList(search, sector[SectorList::DummiesOverlap], true);
    });
    if (door1 == nullptr && door2 != nullptr) {
        door2->flags.Set(EntityFlag::Collidable);
    }
    // Runs before the flags are set below, so a door that is dropped here does not get its
    // collision switched on.
    KeepOneDoorPerSide(*this, search.centre);
    for (CEntity* door : {door1.Get(), door2.Get()}) {
        if (door != nullptr) {
            door->flags.Set(EntityFlag::Collidable);
        }
    }
    // A door that was not found is not expected either, so ValidateDoors does not search again on
    // each call for a garage that lacks one.
    door1Expected = door1 != nullptr;
    door2Expected = door2 != nullptr;
}

void CGarage::PlaceDoors() {
    ValidateDoors(false);
    PlaceOneDoor(*this, door1, door1ClosedPosition, door1ClosedHeight);
    PlaceOneDoor(*this, door2, door2ClosedPosition, door2ClosedHeight);
}

void CGarage::PlaceCrusherArm() {
    ValidateDoors(false);
    if (door2 == nullptr) {
        return;
    }
    // Turns door2 about the world x axis and leaves its position alone. A doorPosition of 0 gives
    // forward (0, 1, 0); a quarter turn gives forward (0, 0, -1) and up (0, 1, 0).
    const float angle = 2.0f * kPi - doorPosition;
    door2->matrix.right = {1.0f, 0.0f, 0.0f};
    door2->matrix.forward = {0.0f, std::cos(angle), std::sin(angle)};
    door2->matrix.up = {0.0f, -std::sin(angle), std::cos(angle)};
    door2->UpdateRenderFrame();
}

void CGarage::UpdateSwingDoorCollision() {
    if (!swingDoor) {
        return;
    }
    CPlayerPed* player = GetCurrentPlayerPed();
    const bool doorsMayGiveWay = state == eGarageState::Open || state == eGarageState::Opening;
    for (CEntity* door : {door1.Get(), door2.Get()}) {
        if (door == nullptr) {
            continue;
        }
        // Outside Open and Opening the doors are made solid again on each call.
        if (!doorsMayGiveWay) {
            door->flags.Set(EntityFlag::Collidable);
            continue;
        }
        if (player != nullptr &&
            (static_cast<const CEntity*>(player->ground.entity.Get()) == door || player->state == ePedState::Jump ||
             player->state == ePedState::KnockedDown || !player->pedFlags.Test(PedFlag::OnGround))) {
            // Nothing in this method sets the flag again while the garage stays Open or Opening,
            // so a door that has given way stays passable after the player lands.
            door->flags.Clear(EntityFlag::Collidable);
        }
    }
}
