// What makes a civilian with nothing to do look alive: glances, chats and petty crime.

#include <array>
#include <optional>

#include "base/MathUtil.h"
#include "base/Random.h"
#include "peds/PedBehaviour.h"
#include "peds/PedStats.h"
#include "streaming/anim/AnimAssoc.h"
#include "streaming/anim/ElementGroupAnimData.h"
#include "streaming/modelinfo/BaseModelInfo.h"
#include "streaming/modelinfo/FixedModels.h"
#include "streaming/modelinfo/ModelEffect.h"
#include "traffic/RoadGraph.h"
#include "vehicles/HandlingData.h"
#include "vehicles/Vehicle.h"
#include "world/WorldGrid.h"

namespace {

// IsHeadingAlignedWith compares the absolute difference with this, so the field of view is 60
// degrees to either side, 120 in all.
constexpr float kNoticeAngle = DegToRad(60.0f);
constexpr float kNoticeRange = 10.0f;
constexpr uint32_t kAdmireMs = 4000;
constexpr uint32_t kLookAroundPauseMs = 10000;
// This is also the size of the search buffer, so no more than six vehicles are ever compared.
constexpr size_t kMaxVehiclesNoticed = 6;
constexpr int32_t kExpensiveCarValue = 40000;
constexpr int32_t kCheapCarValue = 2000;
constexpr float kMaxJackSpeed = 0.1f;
constexpr float kVictimRange = 7.0f;
constexpr uint32_t kCrimePauseMs = 5000;
constexpr float kPlaceSearchRange = 15.0f;
constexpr float kPlaceRange = 8.0f;
constexpr float kChatRange = 1.8f;
constexpr uint32_t kChatAgainMs = 30000;
constexpr uint32_t kMinChatMs = 10000;
// Taken as a modulus, so a chat lasts from 10000 to 13999 ms.
constexpr uint32_t kChatSpreadMs = 4000;
/// Once a chat has begun, its partner holds the eye for this long.
constexpr uint32_t kChatLookMs = 3000;
/// A wanderer that feels like no chat does not try again for this long.
constexpr uint32_t kNoChatMs = 200;
constexpr uint32_t kNextPlaceMs = 2000;
constexpr uint32_t kPlaceGlanceMs = 1000;
constexpr uint32_t kSightseeingMs = 8000;
constexpr uint32_t kCashMachineMs = 15000;
// Out of 65536, in each frame.
constexpr int32_t kFallSilentChance = 512;
constexpr int32_t kScratchChance = 20;

/// The kinds of `ModelPedPoint`.
enum PedPointKind : uint8_t { kCashMachinePoint = 0, kSightPoint = 1 };

// The point refers into the model's effect list and is not owned here, so a Place is meant for use
// at once, not for keeping. Position and heading are already in world space.
struct Place {
    const ModelPedPoint* point = nullptr;
    CVector position;
    float heading = 0.0f;
};

/// The dearest vehicle nearby that passes the test and is worth more than `floor`.
template <class Test>
CVehicle* FindDearestVehicle(const CPed& ped, int32_t floor, Test test) {
    std::array<CEntity*, kMaxVehiclesNoticed> found = {};
    const int count = CWorldGrid::CollectEntitiesNearPoint(ped.GetPosition(), kNoticeRange,
                                                           {.vehicles = true, .horizontalOnly = true}, found);
    CVehicle* dearest = nullptr;
    for (CEntity* entity : std::span(found).first(count)) {
        CVehicle* vehicle = entity->AsVehicle();
        // Raising `floor` to each accepted value makes one pass enough. From a floor of 2000,
        // values of 15000, 9000 and 15000 give the first car: 9000 is lower and the second 15000
        // is not strictly greater.
        if (vehicle->handling != nullptr && vehicle->handling->value > floor && test(*vehicle)) {
            floor = vehicle->handling->value;
            dearest = vehicle;
        }
    }
    return dearest;
}

// ---- Places ----

std::optional<Place> FindPlaceOn(const CEntity& entity, const CVector& viewer, int roll) {
    const CBaseModelInfo* model = entity.GetModelInfo();
    if (model == nullptr) {
        return {};
    }
    for (const CModelEffect& effect : model->GetEffects()) {
        const CVector position = entity.matrix.TransformPoint(effect.position);
        // A point answers to rolls from 0 up to its level. Level 63 passes for 64 of the 256
        // rolls, a quarter of the searches, and level 255 passes for every roll.
        if (effect.type == ModelEffectType::PedPoint && effect.pedPoint.level >= roll &&
            Distance(position, viewer) < kPlaceRange) {
            return Place{&effect.pedPoint, position, entity.matrix.RotateVector(effect.pedPoint.direction).Heading()};
        }
    }
    return {};
}

// One roll serves the whole search, so a point's chance does not grow with the number of sectors
// that list its entity. The box only chooses sectors; the nearer limit, kPlaceRange, is tested
// against the point itself, which may lie well away from its entity's origin.
std::optional<Place> FindPlace(const CVector& viewer) {
    const int roll = Random_Below(256);
    const CSectorRange sectors = CSectorRange::Within(viewer.x - kPlaceSearchRange, viewer.y - kPlaceSearchRange,
                                                      viewer.x + kPlaceSearchRange, viewer.y + kPlaceSearchRange);
    // Any vehicle nearby comes before any object, and any object before any building.
    std::optional<Place> place;
    for (const SectorList list : {SectorList::Vehicles, SectorList::Objects, SectorList::Buildings}) {
        CWorldGrid::ForEachSector(sectors, [&](CSector& sector) {
            for (const CEntity* entity : sector[list]) {
                // The sector walk is not cut short here, so this test is what keeps the first
                // match and makes the rest of the walk cheap.
                if (!place) {
                    place = FindPlaceOn(*entity, viewer, roll);
                }
            }
        });
    }
    return place;
}

// The search over sectors is costly, so a ped does it in one frame out of eight, and only when its
// glanceTime has passed. What follows is either a brief glance in the point's direction or a stop
// at the spot.
void LookAtPlaces(CPed& ped) {
    if (ped.FramePhase() % 8 != 0 || !HasPassed(ped.glanceTime)) {
        return;
    }
    const std::optional<Place> place = FindPlace(ped.GetPosition());
    if (!place) {
        return;
    }
    // The low byte of the seed is a fixed trait of the ped. At 127, 128 of the 256 draws end in a
    // mere glance, which is half; at 255 the ped never stops at a place.
    if (Random_Below(256) <= (ped.randomSeed & 0xFF)) {
        ped.glanceTime = TimeFromNow(kNextPlaceMs);
        ped.SetLookAtHeading(place->heading, true);
        // The hold comes after the look, because starting a look resets look.holdEnd to zero.
        ped.HoldLook(kPlaceGlanceMs);
    } else if (place->point->kind == kSightPoint) {
        // A higher level lengthens the stay as well: level 100 gives a random part of up to about
        // 1500 ms on top of the fixed 8000.
        const uint32_t duration = kSightseeingMs + Random_Scaled(place->point->level * 10 + 500);
        ped.SetWaitAtSpot(PedSpotKind::Sight, duration, place->position.XY(), 1.0f, place->heading);
    } else if (place->point->kind == kCashMachinePoint) {
        ped.SetWaitAtSpot(PedSpotKind::CashMachine, kCashMachineMs, place->position.XY(), 0.1f, place->heading);
    }
}

// ---- Crime ----

bool IsEasyToJack(const CVehicle& vehicle) {
    return vehicle.IsCar() && vehicle.creationType != eVehicleCreationType::Mission &&
           vehicle.moveSpeed.Length() <= kMaxJackSpeed && vehicle.HasDriverOnly();
}

// Gives the criminal a fight with the first suitable ped in the list. Empty slots are skipped, but
// the first ped out of range ends the search, which relies on the list running from nearest to
// farthest.
void PickVictim(CPed& criminal) {
    using enum ePedType;
    for (CPed* other : NearbyPedsOf(criminal)) {
        if (other == nullptr) {
            continue;
        }
        if (DistanceBetween(criminal, *other) > kVictimRange) {
            return;
        }
        // Someone who is already picking a fight is passed over, as are mission peds and types
        // outside this list.
        if (IsAnyOf(other->pedType, CivMale, CivFemale, Criminal, Bystander, Prostitute) && other->IsNotMissionPed() &&
            other->IsAtLarge() && other->objective.current != ePedObjective::PickFight) {
            criminal.SetObjectiveWithTarget(ePedObjective::PickFight, other);
            return;
        }
    }
}

// One attempt in ten goes for a car. Of the other nine, one in eight goes for a victim, which is
// about 11 percent of all attempts.
void LookForTrouble(CPed& ped) {
    if (ped.pedType != ePedType::Criminal || !HasPassed(ped.glanceTime)) {
        return;
    }
    if (Random_Below(100) < 10) {
        if (CVehicle* car = FindDearestVehicle(ped, kCheapCarValue, IsEasyToJack)) {
            ped.SetObjectiveWithTarget(ePedObjective::EnterAsDriver, car);
        }
    } else if (ped.objective.current != ePedObjective::PickFight && Random_Below(8) == 0) {
        PickVictim(ped);
    }
    // Written whether or not a car or victim was found, so that a fruitless search is not repeated
    // in the very next frame.
    ped.glanceTime = TimeFromNow(kCrimePauseMs);
}

// ---- Chats ----

bool IsCrossingRoad(const CPed& ped) {
    // Standing on the road surface is enough. Otherwise the link being walked must have lights,
    // and both of its nodes must exist because they are dereferenced.
    const PedWander& path = ped.wander;
    return ped.groundSurface == SurfaceKind::Road ||
           (path.previousNode != nullptr && path.nextNode != nullptr &&
            CRoadGraph::IsLinkLightControlled(*path.previousNode, *path.nextNode));
}

// Both peds must face each other within the notice angle. Equal types may always talk, which lets
// members of one gang chat together. With unequal types, a criminal starts no chat, and players,
// cops and gang members are left out as partners. The caller has already checked that `ped` itself
// is wandering.
bool WouldChat(const CPed& ped, const CPed& other) {
    if (other.state != ePedState::Wander || DistanceBetween(ped, other) >= kChatRange ||
        !ped.IsHeadingAlignedWith(&other, kNoticeAngle) || !other.IsHeadingAlignedWith(&ped, kNoticeAngle) ||
        IsCrossingRoad(ped) || IsPacifistModel(other.modelIndex)) {
        return false;
    }
    return ped.pedType == other.pedType || (ped.pedType != ePedType::Criminal && !other.IsPlayer() && !other.IsCop() &&
                                            !ped.IsGangType() && !other.IsGangType());
}

void LookForCompany(CPed& ped) {
    if (ped.state != ePedState::Wander) {
        return;
    }
    if (Random_Float() >= 0.5f) {
        ped.glanceTime = TimeFromNow(kNoChatMs);
        return;
    }
    if (!HasPassed(ped.glanceTime)) {
        return;
    }
    for (CPed* other : NearbyPedsOf(ped)) {
        if (other != nullptr && WouldChat(ped, *other)) {
            // Drawn once for both, so that their chats run out together. A draw of 65535 leaves
            // 1535 after the modulus, which makes 11535 ms.
            const uint32_t duration = kMinChatMs + Random_Below(0x10000) % kChatSpreadMs;
            ped.StartChat(other, duration);
            // Both must enter the Chat state here: ProcessChat ends the chat of a ped whose
            // partner is not in it.
            other->StartChat(&ped, duration);
        }
    }
}

// Any partial animation counts, whatever started it.
bool IsGesturing(const CPed& ped) {
    return FindAssocByFlags(ped.GetElementGroup(), {AssocFlag::Partial}) != nullptr;
}

// Runs each frame for each of the two peds, who coordinate only through their Talking flags: a
// silent ped starts to speak only when the partner's flag is clear.
void TakeTurns(CPed& ped, const CPed& partner) {
    const int32_t roll = Random_Below(0x10000);
    if (ped.pedFlags.Test(PedFlag::Talking)) {
        // The speaker falls silent in 512 of 65536 draws, one frame in 128. At 30 frames a second
        // a turn lasts a little over four seconds on average.
        if (roll >= kFallSilentChance) {
            ped.RequestSpeech(SpeechPhrase::Chat);
        } else {
            FadeOutAnim(ped, AnimId::IdleChat, 4.0f);
            ped.pedFlags.Clear(PedFlag::Talking);
        }
        return;
    }
    if (roll < kScratchChance && !IsGesturing(ped)) {
        ped.BlendAnim(AnimId::ScratchHead, 4.0f);
    }
    if (!partner.pedFlags.Test(PedFlag::Talking) && !IsGesturing(ped)) {
        if (CAnimAssoc* talk = ped.BlendAnim(AnimId::IdleChat, 4.0f)) {
            // A random start keeps the talkers from all opening with the same movement.
            talk->SetCurrentTime(Random_Between(0.0f, 3.0f));
        }
        ped.pedFlags.Set(PedFlag::Talking);
        ped.RequestSpeech(SpeechPhrase::Chat);
    }
}

} // namespace

// The order is a priority. The first two steps are both gated by look.holdEnd and the last three
// by glanceTime, so a step that moves its timer into the future holds back the later ones that
// share it in the same frame.
void CPed::DoIdleBehaviours() {
    if (!IsAliveAndActive() || objective.current != ePedObjective::None || !IsNotMissionPed()) {
        return;
    }
    GlanceAtWomen();
    LookAtExpensiveCar();
    LookAtPlaces(*this);
    LookForTrouble(*this);
    LookForCompany(*this);
}

void CPed::GlanceAtWomen() {
    if (pedType != ePedType::CivMale || !HasPassed(look.holdEnd)) {
        return;
    }
    for (CPed* other : NearbyPedsOf(*this)) {
        if (other != nullptr && other->pedType == ePedType::CivFemale && IsHeadingAlignedWith(other, kNoticeAngle) &&
            DistanceBetween(*this, *other) < kNoticeRange &&
            other->pedStats->attractiveness > pedStats->attractiveness) {
            SetLookAtEntity(other, false);
            RequestSpeech(SpeechPhrase::Admire);
            // Must follow SetLookAtEntity, which zeroes holdEnd. Set here, it limits the look:
            // UpdateLook ends it once the time has run out.
            look.holdEnd = TimeFromNow(kAdmireMs);
            return;
        }
    }
    look.holdEnd = TimeFromNow(kLookAroundPauseMs);
}

void CPed::LookAtExpensiveCar() {
    if (!HasPassed(look.holdEnd)) {
        return;
    }
    // For a ped without a vehicle the pointer is null and nothing is excluded.
    const auto isAnothers = [this](const CVehicle& other) { return &other != vehicle; };
    if (CVehicle* car = FindDearestVehicle(*this, kExpensiveCarValue, isAnothers)) {
        SetLookAtEntity(car, false);
    }
    look.holdEnd = TimeFromNow(kLookAroundPauseMs);
}

// During a chat glanceTime holds the time at which it ends, and look.entity holds the partner.
// Both are read by ProcessChat, so nothing else may change them before the chat is over.
void CPed::StartChat(CEntity* partner, uint32_t durationMs) {
    // A ped that is already chatting keeps its stored state; storing again would make EndChat
    // revert to Chat.
    if (state != ePedState::Chat) {
        storedState = ePedState::None;
        StorePreviousState();
    }
    SetState(ePedState::Chat);
    SetGait(ePedGait::Still);
    // Forced, since an earlier look may still block new ones. It also resets holdEnd, so the limit
    // below has to come after it.
    SetLookAtEntity(partner, true, true);
    glanceTime = TimeFromNow(durationMs);
    look.holdEnd = TimeFromNow(kChatLookMs);
}

void CPed::ProcessChat() {
    // The look ends as soon as the body faces the partner. ClearLookAt leaves look.entity alone,
    // so the partner can still be read from it below.
    if (pedFlags.Test(PedFlag::Looking) && TurnTowardsLookTarget()) {
        ClearLookAt();
    }
    const CPed* partner = AsPedOrNull(look.entity);
    if (partner == nullptr) {
        // Whichever ped stops first, the other finds the changed state in its own ProcessChat and
        // stops too.
        EndChat();
    } else if (partner->state != ePedState::Chat) {
        EndChat();
        glanceTime = TimeFromNow(kChatAgainMs);
        // For both objectives the ped named is the partner's opponent, so this ped reacts to the
        // same one.
        if (partner->objective.ped != nullptr &&
            IsAnyOf(partner->objective.current, ePedObjective::AttackPedOnFoot, ePedObjective::FleePedBriefly)) {
            RespondToAttacker(partner->objective.ped);
        }
    } else {
        TakeTurns(*this, *partner);
        if (HasExpired(glanceTime)) {
            EndChat();
            glanceTime = TimeFromNow(kChatAgainMs);
        }
    }
}

void CPed::EndChat() {
    FadeOutAnim(*this, AnimId::IdleChat, 8.0f);
    pedFlags.Clear(PedFlag::Talking);
    // Done while the state is still Chat. After RevertState the state could be a look, and
    // ClearLookAt would then revert a second time.
    ClearLookAt();
    RevertState();
    if (objective.current == ePedObjective::TalkToDriver) {
        pedFlags.Set(PedFlag::ServedAtVehicle);
        SetObjective(ePedObjective::None);
        // A direction from twice the compass, which the wander folds back onto it.
        StartWandering(Random_Scaled(2 * kNumWanderDirections));
    }
}
