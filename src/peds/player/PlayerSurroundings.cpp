// What the player keeps track of for those around him.

#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "peds/player/PlayerPed.h"
#include "peds/population/PedPopulation.h"
#include "script/ScriptEngine.h"
#include "streaming/ModelIndices.h"
#include "traffic/StreetFurniture.h"
#include "vehicles/Vehicle.h"
#include "world/WorldGrid.h"
#include "world/objects/Object.h"

#include <algorithm>
#include <optional>

namespace {

// A ring of radius 2 in steps of 60 degrees, since 1.732 squared plus 1 squared is 4. The offsets
// are added to his position unturned, so they follow the world's axes and not his heading.
constexpr CVector2D kPlaces[kNumPlacesAroundPlayer] = {{0.0f, 2.0f},  {1.732f, 1.0f},   {1.732f, -1.0f},
                                                       {0.0f, -2.0f}, {-1.732f, -1.0f}, {-1.732f, 1.0f}};
constexpr int kPlaceBehind = 3;
constexpr float kCoverSearchRadius = 18.0f;
// The cosine of 45 degrees.
constexpr float kCosFacing = 0.7071f;
constexpr float kPlaceRadius = 0.4f; ///< Somebody else this near a place blocks it.
constexpr float kAdmireRange = 3.0f;
constexpr float kSolicitRange = 5.0f;
constexpr uint32_t kReactAgainMs = 10'000;

// Tells whom the objective is aimed at, not what it is: a caller that needs an attack has to test
// the kind of objective as well.
bool IsAfter(const CPed& ped, const CPlayerPed& player) {
    return !ped.IsDyingOrDead() && ped.objective.ped.Get() == &player;
}

bool IsPlaceBlocked(const CPlayerPed& player, int place) {
    const CVector point = player.GetPosition() + CVector(kPlaces[place], 0.0f);
    if (!CWorldGrid::IsGroundPathClear(player.GetPosition(), point, 2, 1.0f)) {
        return true;
    }
    // The holder is left out of the search, or an attacker standing in his own place would block
    // it.
    const CEntity* holder = player.surroundings.attackers[place];
    return CWorldGrid::FindEntityTouchingSphere(point, kPlaceRadius, holder, {.peds = true}) != nullptr;
}

/// Street furniture whose origin lies away from its pole: somebody shelters behind the pole.
struct CoverOffset {
    ModelEntry model;
    CVector2D pole; ///< Along the model's right and forward axes.
};
constexpr CoverOffset kCoverOffsets[] = {
    {ModelEntry::TrafficLight, {2.957f, 0.147f}}, {ModelEntry::LampPost1, {0.744f, 0.0f}},
    {ModelEntry::LampPost1Again, {0.744f, 0.0f}}, {ModelEntry::LampPost2, {0.043f, 0.0f}},
    {ModelEntry::LampPost3, {1.143f, 0.145f}},
};

/// The point of an entity behind which somebody can shelter: any object but a cutscene's, and the street
/// furniture and trees.
std::optional<CVector> CoverOf(const CEntity& entity) {
    // The table comes before the general test, which would give the origin of the furniture
    // instead of its pole.
    for (const CoverOffset& row : kCoverOffsets) {
        if (CModelIndices::Is(entity.modelIndex, row.model)) {
            return entity.matrix.TransformPoint({row.pole, 0.0f});
        }
    }
    const bool isObject = entity.IsObject() && entity.AsObject()->ownerKind != ObjectOwnerKind::Cutscene;
    if (isObject || FindStreetFurniturePole(entity)) {
        return entity.GetPosition();
    }
    return std::nullopt;
}

void Admire(CPed& ped, CPlayerPed& player) {
    const CVector toPlayer = player.GetPosition() - ped.GetPosition();
    // The player has to be within 45 degrees of the way the ped faces, and the two must face each
    // other: their forward directions are more than 135 degrees apart.
    if (ped.objective.current == ePedObjective::None && toPlayer.LengthSquared() < Square(kAdmireRange) &&
        DotProduct(ped.GetForward(), toPlayer.Normalised()) > kCosFacing &&
        DotProduct(ped.GetForward(), player.GetForward()) < -kCosFacing) {
        ped.SetObjectiveWithTarget(ePedObjective::FacePed, &player);
        // DrawAttention passes over a ped until this time is behind, so the same one does not
        // react again for ten seconds.
        ped.reactionTime = CFrameTimer::gameTime + kReactAgainMs;
        ped.RequestSpeech(SpeechPhrase::Solicit);
    }
}

void Solicit(CPed& ped, const CPlayerPed& player) {
    CVehicle* car = player.OccupiedVehicle();
    // He must be driving a car with no passengers, near enough, with the front left door free to
    // open.
    if (car != nullptr && car->IsCar() && car->IsDriver(&player) && car->numPassengers == 0 &&
        DistanceSquared(car->GetPosition(), ped.GetPosition()) < Square(kSolicitRange) &&
        car->CanExitThroughDoor(eVehicleDoorId::FrontLeft, nullptr)) {
        ped.SetObjectiveWithTarget(ePedObjective::SolicitAtVehicle, car);
    }
}

} // namespace

void CPlayerPed::UpdateAttackerPlaces() {
    auto& attackers = surroundings.attackers;
    // One place is tested in every fourth frame, so a round of all six takes 24 frames and a mark
    // can be that old.
    if ((CFrameTimer::frameCounter + randomSeed + 3) % 4 == 0) {
        const int place = surroundings.slotUnderTest;
        if (IsPlaceBlocked(*this, place)) {
            // This also pushes out an attacker who held the place.
            attackers[place] = this;
        } else if (attackers[place].Get() == this) {
            // Just the player's own mark is taken away here; an attacker in a clear place keeps
            // it.
            attackers[place] = nullptr;
        }
        surroundings.slotUnderTest = static_cast<uint16_t>((place + 1) % kNumPlacesAroundPlayer);
    }
    surroundings.surrounded = true;
    for (int place = 0; place < kNumPlacesAroundPlayer; ++place) {
        using enum ePedObjective;
        CPed* holder = attackers[place];
        // Somebody who has died, turned to another target or taken up another kind of objective
        // loses his place. Unlike the test for blocking, this runs for all six places on each
        // call.
        if (holder != nullptr && holder != this &&
            !(IsAfter(*holder, *this) &&
              IsAnyOf(holder->objective.current, AttackPedOnFoot, AttackPedAnyMeans, EscapeBoarder))) {
            ForgetAttacker(holder);
        }
        // Starts as true, and one place that is not marked as blocked, other than kPlaceBehind,
        // makes it false.
        surroundings.surrounded &= place == kPlaceBehind || holder == this;
    }
}

void CPlayerPed::UpdateCoverPoints() {
    for (int i = 0; i < kNumPlacesAroundPlayer; ++i) {
        // Points whose pursuer is gone are cleared before the search, so an old point does not
        // outlast its use. A point still held stays unless the search below finds a new one for
        // the same slot.
        if (!surroundings.pursuers[i] || !IsAfter(*surroundings.pursuers[i], *this)) {
            surroundings.pursuers[i] = nullptr;
            surroundings.coverPoints[i] = {};
        }
    }
    std::array<CEntity*, kNumPlacesAroundPlayer> found{};
    const int count = CWorldGrid::CollectEntitiesNearPoint(GetPosition(), kCoverSearchRadius,
                                                           {.buildings = true, .objects = true}, found);
    for (int i = 0; i < count; ++i) {
        if (const std::optional<CVector> cover = CoverOf(*found[i])) {
            // Two units beyond the cover on the side away from him: with the player at (0, 0) and
            // a pole at (10, 0), the point is (12, 0).
            CVector point = *cover + CVector((*cover - GetPosition()).XY().Normalised() * 2.0f, 0.0f);
            SnapToGround(point);
            if (IsPositionClear(point)) {
                surroundings.coverPoints[i] = point;
            }
        }
    }
}

void CPlayerPed::DrawAttention() {
    if (CScriptEngine::IsOnMission()) {
        return;
    }
    for (CPed* ped : std::span(nearbyPeds).first(numNearbyPeds)) {
        if (ped == nullptr || ped->reactionTime >= CFrameTimer::gameTime) {
            continue;
        }
        if (CPedPopulation::IsModelInSetA(ped->modelIndex)) {
            Admire(*ped, *this);
        } else if (CPedPopulation::IsModelInSetB(ped->modelIndex)) {
            Solicit(*ped, *this);
        }
    }
}
