// The end of a mission: its entities become ordinary ones, and what it may have changed is put back.

#include "audio/SoundFrontEnd.h"
#include "base/FrameTimer.h"
#include "base/Random.h"
#include "control/Pad.h"
#include "control/camera/Camera.h"
#include "effects/ScanLines.h"
#include "effects/TimeCycle.h"
#include "effects/sky/WeatherCycle.h"
#include "frontend/hud/HudRenderer.h"
#include "gameplay/MissionHudCounters.h"
#include "peds/PedRouteTable.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "peds/population/PedPopulation.h"
#include "script/ScriptEngine.h"
#include "streaming/ResourceStreamer.h"
#include "streaming/modelinfo/FixedModels.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "traffic/PoliceRoadblocks.h"
#include "traffic/TrafficManager.h"
#include "vehicles/Vehicle.h"
#include "world/objects/Object.h"

namespace {

// Undoes a mission's lasting effects on the game, then turns the mission's entities into ordinary
// ones. MissionCleanup resets population, picture, speech, HUD and player in turn, and after that
// walks the cleanup list. Release sorts an entity by kind and passes it to ReleaseVehicle,
// ReleasePed or ReleaseObject, which change its ownership mark and keep the matching global
// counters in step. Those three test the mark before they act, because a second release would
// upset the counters.
constexpr int kNumSpeechSlots = 5;
constexpr int kNumWanderDirections = 8;
constexpr uint32_t kProstituteRestMs = 30'000;
/// A dead passenger whose head is no higher than this has slumped, and falls out.
constexpr float kSlumpedHeadHeight = -0.3f;
/// In effect, a released object stays until the player has left it behind.
constexpr uint32_t kReleasedObjectLifeMs = 20'000'000;

void RestorePopulation() {
    CPed::vehicleSearchFactor = 1;
    CPed::scanRangeFactor = 1;
    CPedPopulation::densityMultiplier = 1.0f;
    CTrafficManager::densityMultiplier = 1.0f;
    CPedPopulation::forcedPedType = CPedPopulation::kNoForcedPedType;
    // There may be no player ped. Then only scriptValue is skipped, and the roadblocks and routes
    // are cleared all the same.
    if (CPlayerPed* player = GetCurrentPlayerPed()) {
        player->scriptValue = 1.0f;
    }
    CPoliceRoadblocks::ClearScriptBlocks();
    CPedRouteTable::Clear();
}

void RestorePicture() {
    // While the player has a remote vehicle, the camera is not restored here; widescreen, noise
    // and the clock alarm are reset in either case.
    if (GetCurrentPlayerInfo().remoteVehicle == nullptr) {
        gCamera.Restore();
    }
    gCamera.SetWidescreenOff();
    CScanLines::noiseEnabled = false;
    CHudRenderer::clockAlarm.span = 0;
    CHudRenderer::clockAlarm.running = false;
    if (gTimeCycle != nullptr) {
        gTimeCycle->EndScriptColourOverride(false);
    }
}

void ReleaseSpeechAndCharacters() {
    for (int slot = 0; slot < kNumSpeechSlots; ++slot) {
        CSoundFrontEnd::ClearMissionSpeech(slot);
    }
    CWeatherCycle::ReleaseForcedWeather();
    // The bound is inclusive because the difference of the two model numbers is the last slot, not
    // the count: numbers 10 to 12 would give slots 0, 1 and 2.
    for (int slot = 0; slot <= FixedModel::LastSpecialCharacter - FixedModel::FirstSpecialCharacter; ++slot) {
        CResourceStreamer::ClearSpecialCharacterKeepFlag2(slot);
    }
    CResourceStreamer::requestsSuspended = false;
}

void RestoreHud() {
    // The two bars stop flashing by themselves.
    HudElement& flashing = CHudRenderer::flashingElement;
    if (flashing != HudElement::ArmourBar && flashing != HudElement::HealthBar) {
        flashing = HudElement::None;
    }
    CHudRenderer::SetHelpMessage(nullptr, false, false);
    CMissionHudCounters::clockFrozen = false;
}

void RestorePlayer() {
    CPlayerInfo& player = GetCurrentPlayerInfo();
    // Without a ped, the wanted overrides, safe mode and screen effect are skipped, but the pad,
    // weapon and sound settings below are still reset.
    if (player.ped != nullptr) {
        player.ped->wanted.overrides.Clear({WantedOverride::IgnoredByPolice, WantedOverride::IgnoredByEveryone});
        player.SetSafeMode(false);
        player.ped->screenEffectFading = true;
        player.ped->screenEffectFrames = 0;
    }
    CPad::Player().SetSteeringDelay(0);
    CPad::Player().ScriptFloats = CPad::kScriptFloatsAtStart;
    player.canUseVehicleWeapons = true;
    CSoundFrontEnd::scriptSoundSwitch = false;
}

void Release(CEntity& entity) {
    if (CVehicle* vehicle = entity.AsVehicle()) {
        CScriptEngine::ReleaseVehicle(*vehicle);
    } else if (CPed* ped = entity.AsPed()) {
        CScriptEngine::ReleasePed(*ped);
    } else if (CObject* object = entity.AsObject()) {
        CScriptEngine::ReleaseObject(*object);
    }
}

void ReleaseEntities(CMissionCleanupList& list) {
    // Remove blanks slots in place and never shifts them, so the loop can go on over the same
    // array. If an entity is listed twice, the first Remove frees both slots, and the later one
    // then yields no entity and removes nothing.
    for (const CMissionCleanupList::Entry& entry : list.entries) {
        // A handle whose entity has gone gives null; its slot is still freed below.
        if (CPhysical* entity = entry.GetEntity()) {
            Release(*entity);
        }
        // Kind and handle are passed by value, so they survive while Remove blanks the very entry
        // they came from.
        list.Remove(entry.kind, entry.handle);
    }
}

void ReleaseModels() {
    for (int model = 1; model < CModelInfoStore::kNumModels; ++model) {
        if (CResourceStreamer::GetSlot(model).flags.Test(ResourceFlag::KeptByMission)) {
            CResourceStreamer::ClearKeepFlag2(model);
        }
    }
}

void ReleaseOccupant(CPed& ped, CVehicle& car) {
    // A driver stays in and the car takes up ordinary driving. His health is not looked at, and he
    // gets no objective to leave.
    if (car.IsDriver(&ped)) {
        CDrivingAI::StartRouteFromNearestNode(car);
        car.drivingAI.mission = eDrivingMission::Cruise;
        return;
    }
    // With health 0 and the head at -0.5 the ped falls out; with health 0 and the head at 0.2 it
    // gets the ordinary leaving objective. A removed head is enough by itself, whatever the
    // health.
    const bool fallsOut =
        (ped.health < 1.0f && !ped.IsHeadAbove(kSlumpedHeadHeight)) || ped.pedFlags.Test(PedFlag::HeadRemoved);
    ped.SetObjectiveWithTarget(fallsOut ? ePedObjective::FallOutOfVehicle : ePedObjective::LeaveVehicle, &car);
    ped.pedFlags.Set(PedFlag::WanderAfterLeaving, !fallsOut);
}

/// A ped that is running from something goes on running.
void SendOnItsWay(CPed& ped) {
    // State and gait are saved before the calls below, which may replace them; a fleeing ped gets
    // both back at the end.
    const bool wasFleeing = ped.IsFleeing();
    const ePedState state = ped.state;
    const ePedGait gait = ped.gait;

    ped.DropObjective();
    ped.StartTimedWait(ePedTimedWait::None);
    ped.pedFlags.Clear({PedFlag::ObjectivePassed, PedFlag::StaysPut});
    ped.pedFlags.Set(PedFlag::ReactsToThreats);
    ped.LeaveLeader();
    // A ped that is not alive and active still loses its objective and leader, but is not sent
    // wandering.
    if (ped.IsAliveAndActive()) {
        ped.StartWandering(Random_Below(kNumWanderDirections));
    }
    if (wasFleeing) {
        // Wandering may have set it on a route, which the flight has no use for.
        if (ped.state == ePedState::FollowRoute) {
            ped.ClearRoute();
        }
        ped.SetState(state);
        ped.SetGait(gait);
    }
}

// Gives the address of the counter, so that SetCreationType can lower one and raise another. A
// type without a case of its own is counted as permanent.
int32_t* TrafficCountOf(eVehicleCreationType type) {
    switch (type) {
    case eVehicleCreationType::Random:
        return &CTrafficManager::numRandomCars;
    case eVehicleCreationType::Mission:
        return &CTrafficManager::numMissionCars;
    case eVehicleCreationType::Parked:
        return &CTrafficManager::numParkedCars;
    default:
        return &CTrafficManager::numPermanentVehicles;
    }
}

} // namespace

void CScriptEngine::MissionCleanup() {
    collisionIslandPair = {};
    RestorePopulation();
    RestorePicture();
    ReleaseSpeechAndCharacters();
    RestoreHud();
    RestorePlayer();
    remoteFireDetonationOff = false;
    remoteContactDetonationOff = false;
    musicPointVolume = 0;
    // The stored car and the two car watch lists get the same values as in ResetMissionState, so
    // nothing of this mission's cars carries over to the next.
    StoredCarWasTaken = true;
    StoredCarHandle = kNoScriptHandle;
    UpsideDownCars.fill({});
    StuckCars.fill({});
    ReleaseEntities(cleanupList);
    ReleaseModels();
}

void CScriptEngine::SetCreationType(CVehicle& vehicle, eVehicleCreationType type) {
    // The old counter must be lowered before creationType is overwritten, since that field tells
    // which counter it is. With 3 mission cars and 10 random ones, a change from Mission to Random
    // leaves 2 and 11.
    --*TrafficCountOf(vehicle.creationType);
    vehicle.creationType = type;
    ++*TrafficCountOf(type);
}

void CScriptEngine::ReleaseVehicle(CVehicle& vehicle) {
    if (vehicle.creationType == eVehicleCreationType::Mission) {
        vehicle.vehicleFlags.Clear(VehicleFlag::KeptByScript);
        CTrafficManager::ForgetPlayerVehicle(&vehicle);
        SetCreationType(vehicle, eVehicleCreationType::Random);
    }
}

void CScriptEngine::ReleasePed(CPed& ped) {
    // The player is marked as the script's too, but stays so.
    if (ped.IsNotMissionPed() || ped.IsPlayer()) {
        return;
    }
    ped.createdBy = ePedCreationType::Random;
    if (ped.pedType == ePedType::Prostitute) {
        // At a gameTime of 120,000 this gives 150,000.
        ped.objective.endTime = CFrameTimer::gameTime + kProstituteRestMs;
    }
    // Occupants of anything but a car skip this step and go straight to SendOnItsWay.
    if (CVehicle* vehicle = ped.OccupiedVehicle(); vehicle != nullptr && vehicle->IsCar()) {
        ReleaseOccupant(ped, *vehicle);
    }
    SendOnItsWay(ped);
    --CPedPopulation::numMissionPeds;
}

void CScriptEngine::ReleaseObject(CObject& object) {
    // Only a System object is converted, so numTemporaryObjects goes up once per object, even if
    // it is released again.
    if (object.ownerKind == ObjectOwnerKind::System) {
        object.ownerKind = ObjectOwnerKind::Temporary;
        // At a gameTime of 100,000 the removal time is 20,100,000, about five and a half hours
        // later.
        object.removalTime = CFrameTimer::gameTime + kReleasedObjectLifeMs;
        object.objectFlags.Clear(ObjectFlag::UsesVehicleColours);
        ++CObject::numTemporaryObjects;
    }
}
