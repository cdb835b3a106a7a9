// Making a ped stop what it does, answer its phone, or go to the window of a van.

#include "peds/Ped.h"
#include "peds/attractors/PedAttractorRegistry.h"
#include "peds/objectives/PedObjective.h"
#include "peds/player/PlayerPed.h"
#include "script/CommandTable.h"
#include "script/commands/Topics.h"
#include "streaming/anim/AnimStore.h"
#include "streaming/anim/ElementGroupAnimData.h"
#include "vehicles/Vehicle.h"

namespace {

/// A van's window serves only peds that are this close to it.
constexpr float kVehicleAttractorReach = 20.0f;
/// An idle spell that ended long ago, in game ms.
constexpr uint32_t kIdleSpellOver = 1;

void SetPedUsingPhone(CPed& ped, bool on) {
    if (on) {
        ped.StartPhoneCall();
    } else {
        ped.EndPhoneCall();
    }
}

void EndPedRoute(CPed& ped) {
    if (ped.state == ePedState::FollowRoute) {
        ped.RevertState();
        ped.ClearRoute();
    }
}

/// Every animation is dropped and the idle one of the ped's own group starts at once.
void StandIdleNow(CPed& ped) {
    ped.look.entity = nullptr;
    ped.ResumeAnims();
    RemoveAllAssocs(ped.GetElementGroup());
    // Leaving the state drops a walking route with its target.
    ped.SetState(ePedState::Idle);
    ped.SetGait(ePedGait::Still);
    ped.storedState = ePedState::None;
    ped.StopAiming();
    ped.ClearLookAt();
    ped.pedFlags.Clear(PedFlag::GunRaised);
    // Its idle spell is over at once, so that it picks its next idle behaviour in the coming frame.
    if (CPlayerPed* player = ped.AsPlayer()) {
        player->stillSince = 0;
    } else {
        ped.waitEnd = kIdleSpellOver;
    }
    CAnimStore::AddAssoc(ped.GetElementGroup(), ped.animGroup, AnimId::Idle);
    ped.pedFlags.Clear(PedFlag::DeathAnimPlaying);
}

/// An aiming ped and one in a vehicle are left as they are.
void SetPedIdleNow(CPed& ped) {
    if (ped.state != ePedState::AimGun && ped.state != ePedState::InVehicle) {
        StandIdleNow(ped);
    }
}

bool TryVehicleAttractor(CPed& ped, CVehicle& vehicle) {
    CPedAttractorRegistry& registry = CPedAttractorRegistry::Instance();
    const CModelEffect* effect = registry.GetVanEffect(&vehicle, ped.GetPosition());
    if (effect == nullptr) {
        return false;
    }
    CVector point;
    CPedAttractorRegistry::GetEffectPosition(*effect, vehicle.matrix, point);
    return Distance(point, ped.GetPosition()) < kVehicleAttractorReach && registry.HasFreeSlot(*effect) &&
           registry.IsEffectUsable(*effect, vehicle.matrix, &ped) &&
           registry.AddPedToAttractor(&ped, *effect, vehicle.matrix) != nullptr;
}

/// 1 when the ped has joined the queue at the vehicle's window.
void SendPedToVehicleAttractor(CPed& ped, CVehicle& vehicle, int32_t& success) {
    success = 0;
    if (ped.objective.current == ePedObjective::None && !ped.pedFlags.Test(PedFlag::LeftAttractor)) {
        success = TryVehicleAttractor(ped, vehicle) ? 1 : 0;
    }
}

void ReleasePedAttractor(CPed& ped) {
    if (ped.HasAttractor()) {
        CPedAttractorRegistry::Instance().DeregisterPed(&ped, ped.attractor);
    }
}

} // namespace

void AddPedActionCommands(ScriptCommandTable& table) {
    table.Add(1328, "SetPedUsingPhone", SetPedUsingPhone);
    table.Add(1346, "EndPedTimedWait", [](CPed& ped) { ped.EndTimedWait(); });
    table.Add(1358, "EndPedRoute", EndPedRoute);
    table.Add(1406, "SetPedIdleNow", SetPedIdleNow);
    table.Add(1413, "SendPedToVehicleAttractor", SendPedToVehicleAttractor);
    table.Add(1417, "ReleasePedAttractor", ReleasePedAttractor);
}
