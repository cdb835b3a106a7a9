// The rampage: its start, its clock and count, the kills that feed it, and the return of the player's weapons.
#include "gameplay/Rampage.h"

#include "audio/SoundFrontEnd.h"
#include "base/FrameTimer.h"
#include "frontend/Stats.h"
#include "frontend/text/Text.h"
#include "gameplay/weapons/TargetMarker.h"
#include "gameplay/weapons/WeaponData.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "streaming/modelinfo/BaseModelInfo.h"
#include "streaming/modelinfo/ModelInfoStore.h"

#include "vehicles/Vehicle.h"
#include <algorithm>

namespace {

using R = CRampage;

/// Harm kinds that a rampage may ask for in place of a weapon.
constexpr int32_t kCodeHitByVehicle = 39;
constexpr int32_t kCodeRunOver = 40;
constexpr int32_t kCodeDriveBy = 42;
constexpr float kWeaponAnimBlendOut = -1000.0f;
// Compared with the second just ended, so the first tick comes as 11 turns into 10.
constexpr int32_t kBeepFromSecond = 11;
constexpr uint8_t kHeadshotsOnlyShift = 8;

/// The weapon that the player is handed for a rampage code.
int32_t WeaponOfCode(int32_t code) {
    if (code == kCodeDriveBy) {
        return static_cast<int32_t>(WeaponType::Uzi);
    }
    if (code == kCodeHitByVehicle || code == kCodeRunOver) {
        return 0;
    }
    return code;
}

// True for the vehicle codes too, because they map to 0. The drive-by code must be translated
// before the comparison, as it stands for the Uzi.
bool HandsWeapon() {
    return WeaponOfCode(R::weapon) < kNumWeaponTypes;
}

// SaveAndHandWeapon adds a reference for the weapon put aside and GiveBackWeapons removes it, so
// the two calls must stay in pairs. A number outside the weapon types is ignored.
void ChangeModelRef(int32_t weapon, bool add) {
    if (weapon < 0 || weapon >= kNumWeaponTypes) {
        return;
    }
    CBaseModelInfo* info = CModelInfoStore::Get(CWeaponData::Get(static_cast<WeaponType>(weapon)).modelId);
    if (info == nullptr) {
        return;
    }
    if (add) {
        info->AddRef();
    } else {
        info->RemoveRef();
    }
}

// Saves only the slot that the rampage weapon will take, since the other slots aren't replaced,
// and separately notes which weapon was in hand. GiveBackWeapons finds the same slot again through
// R::weapon, so that must not change in between.
void SaveAndHandWeapon(CPlayerPed& player) {
    const auto type = static_cast<WeaponType>(WeaponOfCode(R::weapon));
    const CWeaponSlot& slot = player.weapons.slots[static_cast<size_t>(CWeaponData::Get(type).slot)];
    // Copied before AddWeapon, because `slot` refers to the live slot and would show the rampage
    // weapon afterwards.
    R::savedWeapon = static_cast<int32_t>(slot.type);
    R::savedAmmo = slot.ammoTotal;
    R::savedCurrentWeapon = static_cast<int32_t>(player.CurrentWeapon().type);
    R::weaponsSaved = true;
    ChangeModelRef(R::savedWeapon, true);
    player.BlendOutWeaponAnims(player.CurrentWeapon().type, kWeaponAnimBlendOut);
    player.AddWeapon(type, R::kRampageAmmo);
    player.SelectWeapon(type);
    player.ChangeWeapon(type);
    if (player.OccupiedVehicle() != nullptr) {
        const CWeaponSlot& current = player.CurrentWeapon();
        player.SelectWeaponSlot(player.weapons.currentSlot);
        // In a vehicle the player gets at most one clip: a total of 120 with a clip of 30 becomes
        // 30.
        player.SetWeaponAmmo(current.type, std::min(current.ammoTotal, current.Data().clipSize));
        player.StopTargeting();
    }
}

void GiveBackWeapons(CPlayerPed& player) {
    const auto type = static_cast<WeaponType>(WeaponOfCode(R::weapon));
    ChangeModelRef(R::savedWeapon, false);
    CWeaponSlot& slot = player.weapons.slots[static_cast<size_t>(CWeaponData::Get(type).slot)];
    player.DetachWeaponModel(CWeaponData::Get(slot.type).modelId);
    // The slot is emptied by hand first, so that none of the rampage ammunition remains when the
    // saved weapon goes back in.
    slot.type = WeaponType::Unarmed;
    slot.ammoTotal = 0;
    slot.ammoInClip = 0;
    slot.state = WeaponState::Ready;
    player.BlendOutWeaponAnims(type, kWeaponAnimBlendOut);
    player.AddWeapon(static_cast<WeaponType>(R::savedWeapon), R::savedAmmo);
    player.SelectWeapon(static_cast<WeaponType>(R::savedCurrentWeapon));
}

// Runs even when no weapon was given back. In a vehicle it chooses the drive-by slot if the player
// may shoot from it, else the unarmed one; on foot it ends aiming and fighting.
void SettleHands(CPlayerPed& player) {
    if (player.OccupiedVehicle() != nullptr) {
        player.SelectWeaponSlot(GetCurrentPlayerInfo().canUseVehicleWeapons ? kDriveBySlot : kUnarmedSlot);
        player.StopDriveByAnims();
    } else {
        CTargetMarker::Clear();
        player.ClearFightAndAim();
    }
}

/// At a pass, a failure or an abort; a second call before the next start gives nothing back.
void RestoreWeapons() {
    CPlayerPed* player = GetCurrentPlayerPed();
    if (player == nullptr) {
        R::weaponsSaved = false;
        return;
    }
    if (R::weaponsSaved && HandsWeapon()) {
        GiveBackWeapons(*player);
    }
    R::weaponsSaved = false;
    SettleHands(*player);
}

void Fail() {
    R::state = eRampageState::Failed;
    // From here on startTime holds the moment of the result, no longer that of the start; Pass and
    // Abort do the same.
    R::startTime = CFrameTimer::gameTime;
    if (R::messagesOn) {
        CSoundFrontEnd::PlayFrontEndSound(eSoundEvent::RampageFailed);
    }
    RestoreWeapons();
}

// Unlike a failure, a pass also clears the wanted level, and adds to the statistics if the brief
// was the standard one.
void Pass() {
    R::state = eRampageState::Passed;
    if (R::countsAsStandard) {
        gStats.AddFestRp();
    }
    R::startTime = CFrameTimer::gameTime;
    if (CPlayerPed* player = GetCurrentPlayerPed()) {
        player->ForceWantedLevel(0);
    }
    RestoreWeapons();
    if (R::messagesOn) {
        CSoundFrontEnd::PlayFrontEndSound(eSoundEvent::RampagePassed);
    }
}

/// Whether a kill with weapon `kill` counts for a rampage of weapon `code`.
bool IsEquivalentWeapon(int32_t kill, int32_t code) {
    struct Pair {
        int32_t kill;
        int32_t code;
    };
    // The pairs work in one direction only: a drive-by kill counts for an Uzi rampage, but an Uzi
    // kill doesn't count for a drive-by one. The two vehicle codes are listed both ways for that
    // reason.
    constexpr Pair kEquivalents[] = {
        {kCodeDriveBy, static_cast<int32_t>(WeaponType::Uzi)},
        {kCodeHitByVehicle, kCodeRunOver},
        {kCodeRunOver, kCodeHitByVehicle},
        {static_cast<int32_t>(WeaponType::FlameThrower), static_cast<int32_t>(WeaponType::Molotov)}};
    if (kill == code) {
        return true;
    }
    for (const Pair& pair : kEquivalents) {
        if (pair.kill == kill && pair.code == code) {
            return true;
        }
    }
    return false;
}

bool IsTargetModel(int32_t model) {
    for (const int32_t target : R::targetModels) {
        if (target == model) {
            return true;
        }
    }
    return false;
}

/// The player's kill in the statistics; a ped that the script counts apart is left out of the counts by type.
void BookPedKill(const CPed& ped, bool headShot) {
    CStats::AddTo(gStats.peopleKilledByPlayer, 1);
    const auto type = static_cast<size_t>(ped.pedType);
    // The cast turns a negative type into a huge number, so one comparison keeps both ends of the
    // table.
    if (!ped.pedFlags.Test(PedFlag::KillCountedApart) && type < gStats.killsByPedType.size()) {
        CStats::AddTo(gStats.killsByPedType[type], 1);
    }
    if (headShot) {
        CStats::AddTo(gStats.headshots, 1);
    }
    CStats::AddTo(gStats.killsPending, 1);
}

void CountModelKill(int32_t model) {
    if (model >= 0 && model < R::kNumCountedModels) {
        ++R::modelKills[static_cast<size_t>(model)];
    }
}

} // namespace

// These two are enough: the other fields are set by Start before a rampage runs. A leftover
// weaponsSaved would make the next Start hand back weapons from an earlier game.
void CRampage::Init() {
    state = eRampageState::Off;
    weaponsSaved = false;
}

bool CRampage::Start(int32_t weaponCode, int32_t timeLimitMs, int32_t kills, int32_t targetModel1,
                     const TextChar* briefText, int32_t targetModel2, int32_t targetModel3, int32_t targetModel4,
                     int32_t flags) {
    CPlayerPed* player = GetCurrentPlayerPed();
    // Refused before anything is changed, so a rampage already running goes on as it was.
    if (weaponCode < 0 || player == nullptr) {
        return false;
    }
    // A rampage started over a running one first gives back what the first took.
    if (weaponsSaved) {
        // Must come before `weapon` is overwritten, since giving back uses the old code to find
        // the slot.
        RestoreWeapons();
    }
    player->ForceWantedLevel(0);
    state = eRampageState::Running;
    weapon = weaponCode;
    killsLeft = kills;
    killsNeeded = kills;
    targetModels = {targetModel1, targetModel2, targetModel3, targetModel4};
    const TextChar* standard = CText::LookupGlobal("PAGE_00");
    // Compares the pointers, not the characters: only the very text that the lookup returns makes
    // the rampage a standard one. Its brief is then left null.
    countsAsStandard = briefText != nullptr && briefText == standard;
    brief = countsAsStandard ? nullptr : briefText;
    // The lowest byte turns the sounds on and the next one asks for headshots: 0x0101 sets both,
    // 0x0100 only the second.
    messagesOn = (flags & 0xFF) != 0;
    headshotsOnly = ((flags >> kHeadshotsOnlyShift) & 0xFF) != 0;
    timeLimit = timeLimitMs;
    startTime = CFrameTimer::gameTime;
    lastSecond = timeLimitMs / 1000;
    if (HandsWeapon()) {
        SaveAndHandWeapon(*player);
    }
    if (messagesOn) {
        CSoundFrontEnd::PlayFrontEndSound(eSoundEvent::RampageStart);
    }
    return true;
}

void CRampage::Update() {
    if (state != eRampageState::Running) {
        return;
    }
    // The unsigned sum may wrap, and the cast still gives the right signed difference. Started at
    // 10000 with a limit of 120000, at 70000 there are 60000 ms left. A negative limit never runs
    // out.
    const int32_t left = static_cast<int32_t>(startTime + static_cast<uint32_t>(timeLimit) - CFrameTimer::gameTime);
    if (timeLimit < 0 || left > 0) {
        CSoundFrontEnd::PlayFrontEndSound(eSoundEvent::RampageRunning, static_cast<float>(left));
        // Acts once for each whole second: as the time left falls from 11000 to 10990, the second
        // goes from 11 to 10 and a tick is played with 10.
        if (left / 1000 != lastSecond) {
            if (lastSecond <= kBeepFromSecond) {
                CSoundFrontEnd::PlayFrontEndSound(eSoundEvent::ClockTick, static_cast<float>(left / 1000));
            }
            lastSecond = left / 1000;
        }
    } else {
        Fail();
    }
    // Tested for below zero as well, because kills are registered between updates: two kills with
    // one left to go give -1.
    if (killsLeft <= 0) {
        Pass();
    }
}

bool CRampage::IsRunning() {
    return state == eRampageState::Running;
}

int32_t CRampage::GetWeaponNumber() {
    return weapon;
}

// Ends as a failure but without its sound. Does nothing unless a rampage is running, so a finished
// one keeps its result and time.
void CRampage::Abort() {
    if (state != eRampageState::Running) {
        return;
    }
    state = eRampageState::Failed;
    startTime = CFrameTimer::gameTime;
    RestoreWeapons();
}

// Only takes one off the count; the pass itself waits for Update. The model counts and statistics
// are kept for every kill, with or without a rampage.
void CRampage::RegisterPedKill(CPed& ped, WeaponType killWeapon, bool headShot) {
    if (state == eRampageState::Running && IsEquivalentWeapon(static_cast<int32_t>(killWeapon), weapon) &&
        (targetModels[0] == kAnyPed || IsTargetModel(ped.modelIndex)) && (!headshotsOnly || headShot)) {
        --killsLeft;
        CSoundFrontEnd::PlayFrontEndSound(eSoundEvent::RampagePedKilled);
    }
    CountModelKill(ped.modelIndex);
    BookPedKill(ped, headShot);
}

void CRampage::RegisterKillByOthers(CPed&) {
    CStats::AddTo(gStats.peopleKilledByOthers, 1);
}

void CRampage::RegisterVehicleKill(CVehicle& vehicle) {
    // The weapon isn't checked here, so a vehicle destroyed by any means counts if its model fits.
    if (state == eRampageState::Running && (targetModels[0] == kAnyVehicle || IsTargetModel(vehicle.modelIndex))) {
        --killsLeft;
        CSoundFrontEnd::PlayFrontEndSound(eSoundEvent::RampageVehicleDestroyed);
    }
    CountModelKill(vehicle.modelIndex);
    switch (vehicle.GetHandlingClass()) {
    case eHandlingClass::Car:
    case eHandlingClass::Bike:
        CStats::AddTo(gStats.carsDestroyed, 1);
        break;
    case eHandlingClass::Boat:
        CStats::AddTo(gStats.boatsDestroyed, 1);
        break;
    case eHandlingClass::Heli:
    case eHandlingClass::Plane:
        CStats::AddTo(gStats.helicoptersDestroyed, 1);
        break;
    default:
        break;
    }
}

void CRampage::ClearModelKills() {
    modelKills.fill(0);
}

int32_t CRampage::ModelKills(int32_t model) {
    // Models outside the table are not counted by CountModelKill, so they read as zero.
    if (model < 0 || model >= kNumCountedModels) {
        return 0;
    }
    return modelKills[static_cast<size_t>(model)];
}
