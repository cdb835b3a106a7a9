// Police road blocks: the sites of the map where the police may close a road, and the blocks themselves.

#include "traffic/PoliceRoadblocks.h"

#include "base/FrameTimer.h"
#include "base/Random.h"
#include "peds/CopPed.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "render/renderer/RenderVisibility.h"
#include "streaming/ModelIndices.h"
#include "streaming/ResourceStreamer.h"
#include "streaming/modelinfo/FixedModels.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "traffic/RoadGraph.h"
#include "traffic/TrafficSpawnSupport.h"
#include "vehicles/automobile/Automobile.h"
#include "world/WorldGrid.h"
#include "world/collision/CollisionModel.h"
#include "world/objects/Object.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr uint16_t kSiteMask = 0x8F;  ///< The link count and the road-block bit...
constexpr uint16_t kSiteValue = 0x82; ///< ...a site has exactly two links and the bit.
constexpr float kNearDistance = 90.0f;
// Must be a power of two, because the random number is masked with this value less one.
constexpr int kRoadBlockChanceRange = 128;
constexpr float kScriptBlockRange = 100.0f;
// Also a power of two, used as a mask on the frame counter. UpdateSites divides by it with a shift
// of 4, and it is the number of script block slots that get visited, so all three belong together.
constexpr int kFramePhases = 16;
constexpr float kLaneHalfWidth = 2.5f;
constexpr float kMedianScale = 0.0625f; ///< Node width in eighths to the median's half width in units.
constexpr float kCarGap = 0.25f;
constexpr int kMaxCars = 6;
// RandomTurn takes -128 to 127 such steps, up to about 0.38 radians or 22 degrees.
constexpr float kTurnPerStep = 0.003f; ///< Radians per random step either way.
constexpr float kMinUpZ = 0.94f;       ///< A car tilted further is not kept.
constexpr uint32_t kNoRemovalMs = 7000;
constexpr float kBarrierSpacing = 4.0f;
constexpr float kBarrierOffset = 5.0f; ///< Units towards the player.
constexpr float kBarrierJitter = 0.1f;
constexpr float kGroundProbeLift = 2.0f;
constexpr uint32_t kBarrierLifeMs = 600000;
constexpr uint32_t kOfficerTimerMs = 10000;

const CWantedState* Wanted() {
    const CPlayerPed* player = GetCurrentPlayerPed();
    // Null while there is no player, so callers test the result.
    return player != nullptr ? &player->wanted : nullptr;
}

bool IsTouched(const CVector& centre, float radius) {
    // Only whether anything was found matters, so a tiny buffer is enough. Objects are not asked
    // for, so barriers do not count.
    std::array<CEntity*, 2> found{};
    CWorldFilter filter;
    filter.vehicles = true;
    filter.peds = true;
    return CWorldGrid::CollectEntitiesTouchingSphere(centre, radius, filter, found) > 0;
}

int BlockCarModel() {
    const CWantedState* wanted = Wanted();
    int model = FixedModel::PoliceCar;
    if (wanted != nullptr) {
        model = wanted->IsLevel6()   ? FixedModel::ArmyTruck
                : wanted->IsLevel5() ? FixedModel::AgentCar
                : wanted->IsLevel4() ? FixedModel::TacticalVan
                                     : FixedModel::PoliceCar;
    }
    // Falls back to the police car, which may itself not be loaded; PlaceCars therefore tests the
    // result again.
    return traffic::IsModelLoaded(model) ? model : FixedModel::PoliceCar;
}

CVector TurnAboutZ(const CVector& v, float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

float RandomTurn() {
    return static_cast<float>((Random_Next() & 255) - 128) * kTurnPerStep;
}

void SetUpBlockCar(CAutomobile& car, const CVector& position, const CVector& forward) {
    const CVector f = forward.Normalised();
    car.matrix.forward = f;
    // Right and up are derived from forward, so the three axes stay at right angles even when the
    // block's line slopes.
    car.matrix.right = CrossProduct(f, {0.0f, 0.0f, 1.0f}).Normalised();
    car.matrix.up = CrossProduct(car.matrix.right, f);
    // Raised by the car's height above the road, as the given point lies on the road itself.
    car.SetPosition({position.x, position.y, position.z + car.GetHeightAboveRoad()});
    car.status = EntityStatus::Abandoned;
    car.SettleOnGround();
    car.flags.Clear(EntityFlag::AtRest);
    car.doorLock = eDoorLock::Unlocked;
    CDrivingAI::StartRouteFromNearestNode(car);
    CDrivingAI& ai = car.drivingAI;
    // The route is set up first and then the car is told to stand: no mission, no temporary action
    // and no speed.
    ai.mission = eDrivingMission::None;
    ai.tempAction = eTempAction::None;
    ai.incomingLane = ai.outgoingLane = 0;
    ai.currentSpeed = 0.0f;
    CDrivingAI::SetCruiseSpeed(ai, 0);
    car.vehicleFlags.Clear(VehicleFlag::KeptByScript);
    car.vehicleFlags.Set(VehicleFlag::ExtendedRange);
    if (car.IsSirenModel() && (Random_Next() & 1) != 0) {
        car.sirenOn = true;
    }
}

void KeepBlockCar(CAutomobile& car) {
    const CVector player = GetCurrentPlayerPosition();
    // The car enters the world fully transparent.
    CRenderVisibility::SetGroupAlpha(car.renderObject, 0);
    CRenderVisibility::SetAlpha(car.renderObject, 0);
    CWorldGrid::AddEntity(&car);
    // The car arrives without officers; the flag marks that its crew is still to be placed.
    car.vehicleFlags.Set(VehicleFlag::RoadBlockCrewPending);
    // The vector runs from the player to the car, so a positive share along the car's right means
    // that the player is on its left.
    car.roadBlockPlayerOnLeft = DotProduct(car.GetPosition() - player, car.GetRight()) >= 0.0f;
    car.timeVisibleUntil = CFrameTimer::gameTime + kNoRemovalMs;
}

void PlaceCars(const CVector& mid, const CVector& u, float length) {
    const int model = BlockCarModel();
    if (!traffic::IsModelLoaded(model) || !CVehicle::CanBeBuilt(model)) {
        return;
    }
    const float radius = traffic::ModelBoundRadius(model);
    const float spacing = 2.0f * radius + kCarGap;
    // With a radius of 2.5 the spacing is 5.25, so a line of 17.5 units gets 3 cars. A line
    // shorter than one spacing gets none.
    const int count = std::min(static_cast<int>(length / spacing), kMaxCars);
    for (int i = 0; i < count; ++i) {
        const float along = (static_cast<float>(i) - static_cast<float>(count) / 2.0f) * spacing;
        const CVector position = mid + u * along;
        // Cars point along the block's line and so stand broadside to the traffic, each slightly
        // turned and about half of them facing the other way.
        CVector forward = TurnAboutZ(u, RandomTurn());
        if ((Random_Next() & 1) != 0) {
            forward = {-forward.x, -forward.y, forward.z};
        }
        // An occupied place is left empty, and the rest of the row is still tried.
        if (IsTouched(position, radius - kCarGap)) {
            continue;
        }
        auto* car = new CAutomobile(model, eVehicleCreationType::Random);
        // Without a new car the row ends here; those already placed stay.
        if (car == nullptr) {
            return;
        }
        SetUpBlockCar(*car, position, forward);
        if (car->GetUp().z > kMinUpZ) {
            KeepBlockCar(*car);
        } else {
            // The car can be deleted directly because only KeepBlockCar adds it to the world.
            delete car;
        }
    }
}

void PlaceBarrier(int model, const CVector& at, float heading) {
    bool found = false;
    // The probe starts 2 units up, so ground slightly above the block's line is still found.
    // Without ground there is no barrier.
    const float ground = CWorldGrid::GroundHeightBelow(at + CVector(0.0f, 0.0f, kGroundProbeLift), &found);
    const CBaseModelInfo* info = CModelInfoStore::Get(model);
    const CCollisionModel* col = info != nullptr ? info->GetColModel() : nullptr;
    if (!found || col == nullptr || IsTouched(at, col->boundingSphere.radius)) {
        return;
    }
    auto* barrier = new CObject(model, true);
    if (barrier == nullptr) {
        return;
    }
    barrier->matrix.SetRotateZKeepPosition(heading);
    // Subtracting the lowest point of the box puts the bottom of the barrier on the ground,
    // wherever the model has its origin.
    barrier->SetPosition({at.x, at.y, ground - col->boundingBox.min.z});
    barrier->ownerKind = ObjectOwnerKind::Temporary;
    barrier->removalTime = CFrameTimer::gameTime + kBarrierLifeMs;
    // Goes with the Temporary owner kind above; the count must rise with every object marked so.
    ++CObject::numTemporaryObjects;
    barrier->UpdateRenderFrame();
    CWorldGrid::AddEntity(barrier);
}

void PlaceBarriers(const CVector& mid, const CVector& u, const CVector& towardsPlayer, float length) {
    const int model = CModelIndices::Get(ModelEntry::RoadworkBarrier);
    if (model < 0) {
        return;
    }
    // Kept once loaded, so that the next block finds it at once.
    CResourceStreamer::RequestResource(model, {ResourceFlag::KeptByGame});
    const int count = static_cast<int>(length / kBarrierSpacing);
    // The request may not be met at once, in which case this block goes without barriers.
    if (!traffic::IsModelLoaded(model) || count < 1) {
        return;
    }
    for (int j = 0; j < count; ++j) {
        const float along = (static_cast<float>(j) - static_cast<float>(count) / 2.0f) * kBarrierSpacing;
        CVector at = mid + towardsPlayer * kBarrierOffset + u * along;
        // Shifts each barrier by 0 to 1.5 units on both map axes, so the row looks uneven.
        at.x += static_cast<float>(Random_Next() & 15) * kBarrierJitter;
        at.y += static_cast<float>(Random_Next() & 15) * kBarrierJitter;
        // Only the small random turn: a barrier stands square to the map, whichever way the road runs.
        PlaceBarrier(model, at, RandomTurn());
    }
}

/// A block at a marked site, across the road between its two stretches.
void BlockSite(int node) {
    const CRoadGraphData& data = CRoadGraph::Data();
    const CRoadGraphNode& site = data.nodes[node];
    const int first = data.linkCarLink[site.firstLink];
    const int second = data.linkCarLink[site.firstLink + 1];
    // Both links need a car link, since the road's direction is taken from their two midpoints.
    if (first < 0 || second < 0) {
        return;
    }
    const CRoadCarLink& one = data.carLinks[first];
    const CRoadCarLink& two = data.carLinks[second];
    const CVector2D along = two.Midpoint() - one.Midpoint();
    const float length = along.Length();
    if (length <= 0.0f) {
        return;
    }
    const CVector c(along.y / length, -along.x / length, 0.0f); // The road's direction turned by -90 degrees.
    const int lanes = std::max(one.LanesA() + one.LanesB(), two.LanesA() + two.LanesB());
    // Half the block's length: 2.5 units per lane plus one more half lane. Four lanes give 12.5,
    // so the block is 25 units long.
    const float half = kLaneHalfWidth * static_cast<float>(lanes) + kLaneHalfWidth;
    const CVector at = site.GetPosition();
    if (site.width == 0) {
        CPoliceRoadblocks::CreateBlock(at + c * half, at - c * half);
        return;
    }
    const float median = static_cast<float>(site.width) * kMedianScale;
    // A divided road gets one block on each side, leaving the median open. With width 16 the
    // median's half is 1 unit, and for four lanes the blocks run from 1 to 13.5 units either side
    // of the node.
    CPoliceRoadblocks::CreateBlock(at + c * (half + median), at + c * median);
    CPoliceRoadblocks::CreateBlock(at - c * median, at - c * (half + median));
}

void UpdateSites(uint32_t phase) {
    const CVector player = GetCurrentPlayerPosition();
    // Each frame handles one sixteenth of the table, so every site is looked at once in 16 frames.
    // The end is cut to numSites, and slices past it are empty.
    const int first = static_cast<int>((phase * CPoliceRoadblocks::kMaxSites) >> 4);
    const int last =
        std::min<int>(CPoliceRoadblocks::numSites,
                      static_cast<int>((phase * CPoliceRoadblocks::kMaxSites + CPoliceRoadblocks::kMaxSites) >> 4));
    const CWantedState* wanted = Wanted();
    for (int i = first; i < last; ++i) {
        const CVector at = CRoadGraph::NodePosition(CPoliceRoadblocks::sites[i]);
        const float dx = player.x - at.x;
        const float dy = player.y - at.y;
        // The two axis tests rule out most sites before the distance is worked out. Height is
        // ignored.
        if (std::abs(dx) >= kNearDistance || std::abs(dy) >= kNearDistance || std::hypot(dx, dy) >= kNearDistance) {
            CPoliceRoadblocks::siteNear[i] = 0;
            continue;
        }
        if (CPoliceRoadblocks::siteNear[i] != 0) {
            continue;
        }
        // Marked before the draw, so each approach gets one chance, whatever its outcome. The
        // player must go 90 units away before the site can draw again.
        CPoliceRoadblocks::siteNear[i] = 1;
        if (GetCurrentPlayerVehicle() != nullptr && wanted != nullptr &&
            (Random_Next() & (kRoadBlockChanceRange - 1)) < wanted->roadBlockChance) {
            BlockSite(CPoliceRoadblocks::sites[i]);
        }
    }
}

void UpdateScriptBlock(uint32_t phase) {
    ScriptRoadblock& block = CPoliceRoadblocks::scriptBlocks[phase];
    if (block.used && Distance(GetCurrentPlayerPosition(), (block.a + block.b) * 0.5f) < kScriptBlockRange) {
        // Released before the block is built, so a script block appears once and its slot is free
        // again. Unlike the sites, it needs neither a wanted level nor a player in a vehicle.
        block.used = false;
        CPoliceRoadblocks::CreateBlock(block.a, block.b);
    }
}

/// The officers' kind and model for a block car of this model.
CopKind OfficerKind(int carModel, int& pedModel) {
    CopKind kind = CopKind::Street;
    pedModel = FixedModel::StreetCop;
    if (carModel == FixedModel::ArmyTruck) {
        kind = CopKind::Soldier;
        pedModel = FixedModel::Soldier;
    } else if (carModel == FixedModel::TacticalVan) {
        kind = CopKind::Tactical;
        pedModel = FixedModel::TacticalCop;
    } else if (carModel == FixedModel::AgentCar) {
        kind = CopKind::Agent;
        pedModel = FixedModel::FederalAgent;
    }
    if (!traffic::IsModelLoaded(pedModel)) {
        // Officers whose model is not loaded are replaced by street officers, though the car keeps
        // its own model.
        kind = CopKind::Street;
    }
    return kind;
}

void PlaceOfficer(CVehicle& car, const CVector2D& offset, CopKind kind, int side) {
    auto* cop = new CCopPed(kind);
    if (cop == nullptr) {
        return;
    }
    if (kind == CopKind::Street) {
        cop->SelectWeapon(WeaponType::Colt45);
    }
    // The offset is in the car's own axes, so the officer stands beside the car however it was
    // turned.
    CVector at = car.matrix.TransformPoint({offset.x, offset.y, 0.0f});
    CPed::SnapToGround(at);
    cop->matrix.right = {0.0f, -1.0f, 0.0f};
    cop->matrix.forward = {1.0f, 0.0f, 0.0f};
    cop->matrix.up = {0.0f, 0.0f, 1.0f};
    cop->SetPosition(at);
    // Both headings are taken from the matrix set above, so the officer does not start by turning.
    cop->heading = cop->targetHeading = cop->matrix.forward.Heading();
    cop->stopAndShoot = true;
    cop->GoIdle();
    cop->pedFlags.Set(PedFlag::StaysPut);
    cop->pedFlags.Clear(PedFlag::SeeksCover);
    // Side 2 has one officer on each flank, and these shoot standing; those lined up on one side
    // crouch.
    cop->pedFlags.Set(PedFlag::CrouchesToShoot, side != 2);
    cop->objective.endTime = CFrameTimer::gameTime + kOfficerTimerMs;
    cop->roadBlockCar = &car;
    cop->vehicle = &car;
    cop->pedFlags.Set(PedFlag::KeptBeyondRemovalRange);
    // The vehicle is preferred as the target, and the player himself is attacked only when on
    // foot.
    CEntity* target = GetCurrentPlayerVehicle();
    if (target == nullptr) {
        target = GetCurrentPlayerPed();
    }
    if (target != nullptr) {
        cop->SetTargetEntity(target);
        cop->StartAttack(target);
    }
    CRenderVisibility::SetGroupAlpha(cop->renderObject, 0);
    CWorldGrid::AddEntity(cop);
}

} // namespace

void CPoliceRoadblocks::Init() {
    const CRoadGraphData& data = CRoadGraph::Data();
    // Sites are found by scanning the road graph, which must therefore be loaded before. Nodes
    // beyond kMaxSites are left out.
    numSites = 0;
    for (int node = 0; node < data.numCarNodes && numSites < kMaxSites; ++node) {
        if ((data.nodes[node].flags & kSiteMask) == kSiteValue) {
            sites[numSites++] = static_cast<int16_t>(node);
        }
    }
    // Every site starts as already near, so one beside the player's starting place draws no block
    // until he has left and returned.
    siteNear.fill(1);
    ClearScriptBlocks();
}

void CPoliceRoadblocks::Update() {
    const uint32_t phase = CFrameTimer::frameCounter & (kFramePhases - 1);
    UpdateSites(phase);
    UpdateScriptBlock(phase);
}

void CPoliceRoadblocks::CreateBlock(const CVector& a, const CVector& b) {
    const CVector line = b - a;
    const float length = line.Length();
    if (length <= 0.0f) {
        return;
    }
    const CVector u = line / length;
    const CVector mid = (a + b) * 0.5f;
    // Horizontal and at right angles to the line. A vertical line has no such direction and gets a
    // zero vector, which leaves the barriers on the line itself.
    const CVector2D across = CVector2D(u.y, -u.x).Length() > 0.0f ? CVector2D(u.y, -u.x).Normalised() : CVector2D();
    CVector p(across, 0.0f);
    const CVector player = GetCurrentPlayerPosition();
    // Flipped when needed to point to the player's side, so the barriers stand between him and the
    // cars.
    if (DotProduct(player - mid, p) < 0.0f) {
        p = -p;
    }
    // Cars come before barriers because a barrier gives way to any vehicle it would touch, while
    // the test for cars does not see barriers.
    PlaceCars(mid, u, length);
    PlaceBarriers(mid, u, p, length);
}

bool CPoliceRoadblocks::PlaceOfficers(CVehicle& car, int side) {
    // Rows by side: two officers on the car's left, two on its right, or one on each flank. The
    // distances suit the police car.
    constexpr std::array<std::array<CVector2D, 2>, 3> kOffsets = {{
        {{{-1.5f, 1.8f}, {-1.5f, -1.8f}}},
        {{{1.5f, 1.8f}, {1.5f, -1.8f}}},
        {{{-1.5f, 0.0f}, {1.5f, 0.0f}}},
    }};
    const float standard = traffic::ModelBoundRadius(FixedModel::PoliceCar);
    // Stretches the offsets for larger cars: a radius 1.5 times the police car's moves 1.5 out to
    // 2.25. Without a known police car radius they are used as they are.
    const float scale = standard > 0.0f ? traffic::ModelBoundRadius(car.modelIndex) / standard : 1.0f;
    int pedModel = FixedModel::StreetCop;
    const CopKind kind = OfficerKind(car.modelIndex, pedModel);
    for (const CVector2D& offset : kOffsets[std::clamp(side, 0, 2)]) {
        PlaceOfficer(car, offset * scale, kind, side);
    }
    return true;
}

void CPoliceRoadblocks::AddScriptBlock(const CVector& a, const CVector& b) {
    // Takes the first free slot; when all are in use the new block is dropped without notice.
    for (ScriptRoadblock& block : scriptBlocks) {
        if (!block.used) {
            block = {a, b, true};
            return;
        }
    }
}

void CPoliceRoadblocks::ClearScriptBlocks() {
    for (ScriptRoadblock& block : scriptBlocks) {
        // Only the flag is cleared, as the end points of an unused slot are never read.
        block.used = false;
    }
}
