// Touching and taking pickups, and what each kind gives: weapons, health, armour, money, packages, purchases and
// properties.
#include "gameplay/pickups/PickupSystem.h"

#include "audio/SoundFrontEnd.h"
#include "base/FrameTimer.h"
#include "control/Pad.h"
#include "control/touch/TouchscreenControls.h"
#include "frontend/hud/HudRenderer.h"
#include "frontend/hud/ScreenMessages.h"
#include "frontend/text/Text.h"
#include "gameplay/Rampage.h"
#include "gameplay/garages/GarageSystem.h"
#include "gameplay/weapons/WeaponData.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "script/ScriptEngine.h"
#include "streaming/ModelIndices.h"
#include "streaming/ResourceStreamer.h"
#include "vehicles/Vehicle.h"
#include "world/objects/Object.h"

#include <algorithm>
#include <string>

namespace {

using PS = CPickupSystem;
using E = ModelEntry;

// Decides whether the player touches a pickup, whether it may be taken now, and what it gives.
// TouchAndTake applies the tests in order and passes a pickup that survives them to Collect, which
// picks a handler by pickup type. The shop, street and single-use handlers first offer the model
// to ApplySpecial and treat it as a weapon only if that declines. A true result means the pickup
// was used up; false leaves it in place, even where something was given. The pickup's flags
// remember between calls whether its prompt is up and its ammunition already taken.
constexpr float kVehicleTouchMargin = 2.0f;
constexpr float kFootHeightReach = 2.0f;
constexpr float kFootReachSq = 1.8f;
constexpr float kFullMargin = 0.2f; ///< Health and armour this close to their maximum refuse a pickup.
constexpr uint32_t kAfterShotMs = 1500;
// Weapons in slots 4 to 6 can yield their ammunition without being swapped. MayTakeWeapon and
// TakeSwapAmmo both test this range, so it has to stay the same for both.
constexpr int kFirstSwapSlot = 4;
constexpr int kLastSwapSlot = 6;
constexpr int kModelSoundBase = 270; ///< A weapon's pickup sound is told its model less this.
constexpr uint32_t kShopReturnMs = 5000;
constexpr uint32_t kStreetReturnMs = 30'000;
constexpr uint32_t kSlowReturnMs = 360'000;
constexpr uint32_t kBribeReturnMs = 300'000;
constexpr uint32_t kNoMoneyMessageMs = 6000;
constexpr uint32_t kPackageMessageMs = 5000;
constexpr int32_t kPackageMoney = 100;
constexpr int32_t kAllPackagesMoney = 100'000;
constexpr uint32_t kAdrenalineMs = 20'000;
constexpr uint32_t kBadCarMessageMs = 1000;
constexpr uint32_t kBadCarMs = 30'000;
constexpr int16_t kVibrationMs = 100;
constexpr uint8_t kVibrationLevel = 120;

bool IsModel(int model, E entry) {
    return CModelIndices::Is(model, entry);
}

/// Empties the help box and takes down the swap prompt; the pickup's own message flag is the caller's.
void ClearHelpBox() {
    CHudRenderer::SetHelpMessage(nullptr, false, false);
    // Any other phone state belongs to something else on screen and is left alone.
    if (gTouchControls != nullptr && gTouchControls->phoneState == TouchPhoneState::SwapWeapon) {
        gTouchControls->phoneState = TouchPhoneState::None;
    }
}

void ClearHelp(CPickup& pickup) {
    ClearHelpBox();
    pickup.flags &= static_cast<uint8_t>(~CPickup::kMessageShowing);
}

void ShowHelp(const char* key) {
    CHudRenderer::SetHelpMessage(CText::LookupGlobal(key), false, false);
}

// From a vehicle only the seven listed models can be touched, so weapons, health and cash need the
// player on foot. On foot the reach is a flat cylinder: less than 2 units up or down, and a
// squared distance under 1.8, about 1.34 units, across the ground. The pickup must have its
// object, since the position is read from there.
bool IsTouched(const CPickup& pickup, const CPlayerPed& player, const CVehicle* vehicle) {
    const int model = pickup.ModelIndex();
    if (vehicle != nullptr) {
        const bool vehicleModel =
            CModelIndices::IsAnyOf(model, {E::PickupBribe, E::PickupCamera, E::PickupGoodCar, E::PickupBadCar,
                                           E::PickupMegaDamage, E::PickupRegenerator, E::PickupInvisible});
        return vehicleModel && vehicle->IsPointInsideBounds(pickup.object->GetPosition(), kVehicleTouchMargin);
    }
    const CVector at = pickup.object->GetPosition();
    const CVector feet = player.GetPosition();
    return std::abs(feet.z - at.z) < kFootHeightReach && DistanceSquared2D(feet, at) < kFootReachSq;
}

// An attack at 10000 blocks taking until 11500, when the difference is no longer below 1500.
bool ShotRecently(const CPlayerPed& player) {
    return CFrameTimer::gameTime - player.lastAttackTime < kAfterShotMs;
}

/// The rules for a weapon pickup whose slot holds something else; false when it is not to be taken now.
bool MayTakeWeapon(CPickup& pickup, CPlayerPed& player, int weaponType) {
    const auto type = static_cast<WeaponType>(weaponType);
    const int slot = CWeaponData::Get(type).slot;
    const CWeaponSlot& held = player.weapons.slots[static_cast<size_t>(slot)];
    const bool empty = held.type == WeaponType::Unarmed;
    // The same weapon, or a different one with no ammunition left, is no loss to the player, so
    // neither a prompt nor the shot delay applies.
    if (held.type == type || !(empty || held.ammoTotal > 0)) {
        return true;
    }
    if (!CResourceStreamer::IsLoaded(pickup.ModelIndex())) {
        return false;
    }
    if (empty) {
        return !ShotRecently(player);
    }
    // The ammunition is handed over without a button press, before the swap is even offered. This
    // runs again on each call while the player stays there, and TakeSwapAmmo's flag keeps the
    // later runs from adding more. A swap that follows then brings the weapon with an amount of 0.
    if (slot >= kFirstSwapSlot && slot <= kLastSwapSlot &&
        (pickup.type == ePickupType::StreetRespawn || pickup.type == ePickupType::SingleUse ||
         pickup.type == ePickupType::TimedDrop)) {
        PS::TakeSwapAmmo(pickup, player);
        player.weapons.slots[static_cast<size_t>(slot)].Reload();
    }
    if ((pickup.flags & CPickup::kMessageShowing) == 0) {
        const std::string key =
            gTouchControls != nullptr ? std::string(gTouchControls->ControllerHelpKey("PU_CF")) : std::string("PU_CF");
        ShowHelp(key.c_str());
        pickup.flags |= CPickup::kMessageShowing;
        // The on-screen swap button is needed only when touch is the input in use; with a
        // controller the help text is enough.
        if (gTouchControls != nullptr && !gTouchControls->controllerInUse) {
            gTouchControls->phoneState = TouchPhoneState::SwapWeapon;
        }
    }
    // No press yet: the prompt stays up and the question is asked again on the next call.
    if (PS::takeButtonFrames == 0) {
        return false;
    }
    // The message flag stays: the prompt is not shown again while the player stays on the pickup.
    ClearHelpBox();
    return !ShotRecently(player);
}

// Refuses pickups that would be wasted. With a maximum health of 100, a player at 99.9 is refused
// and one at 99.8 or a little less is served, depending on float rounding. Revenue is held back
// until it reaches 10, so a player standing on it is paid in lumps and not in a stream of tiny
// sums with a sound each.
bool IsRefused(const CPickup& pickup, const CPlayerPed& player) {
    const CPlayerInfo& info = GetCurrentPlayerInfo();
    const int model = pickup.ModelIndex();
    return (IsModel(model, E::PickupBodyArmour) && player.armour > static_cast<float>(info.maxArmour) - kFullMargin) ||
           (IsModel(model, E::PickupHealth) && player.health > static_cast<float>(info.maxHealth) - kFullMargin) ||
           (IsModel(model, E::PickupBribe) && player.wanted.level == 0) ||
           (IsModel(model, E::PickupRampage) && CScriptEngine::IsOnMission()) ||
           (pickup.type == ePickupType::Revenue && pickup.revenue < 10.0f);
}

// The new weapon comes to hand only if the player was unarmed; otherwise the weapon in use stays
// selected. CollectShop overrides this for a purchase.
void GiveWeapon(CPlayerPed& player, int weaponType, int32_t amount) {
    const auto type = static_cast<WeaponType>(weaponType);
    const int slot = player.AddWeapon(type, amount);
    if (player.weapons.currentSlot == kUnarmedSlot) {
        player.weapons.currentSlot = slot;
    }
}

void PlayModelSound(eSoundEvent sound, int model) {
    CSoundFrontEnd::PlayFrontEndSound(sound, static_cast<float>(model - kModelSoundBase));
}

bool CollectShop(CPickup& pickup, CPlayerPed& player, int playerIndex) {
    CPlayerInfo& info = GetCurrentPlayerInfo();
    const int model = pickup.ModelIndex();
    const int type = PS::WeaponTypeOfModel(model);
    const int price = PickupTables::ShopPrice(type);
    if (info.money < price) {
        CGarageSystem::ShowMessage("PU_MONY", -1, kNoMoneyMessageMs, -1);
        return false;
    }
    // A special model is fully dealt with by ApplySpecial, so it skips the weapon steps but is
    // still paid for below.
    if (!PS::ApplySpecial(model, playerIndex)) {
        if (!player.CanTakeWeapon(static_cast<WeaponType>(type), false)) {
            return false;
        }
        GiveWeapon(player, type, PickupTables::StreetAmount(type));
        player.weapons.currentSlot = CWeaponData::Get(static_cast<WeaponType>(type)).slot;
        PlayModelSound(eSoundEvent::PickupBought, model);
    }
    // Paid after the goods are given, so a weapon turned down by CanTakeWeapon costs nothing.
    info.money -= price;
    PS::Remove(pickup);
    // Type and timer are written after Remove so that they hold whatever it does to the record;
    // this is what brings the shop's stock back 5 seconds later.
    pickup.type = ePickupType::Shop;
    pickup.timer = CFrameTimer::gameTime + kShopReturnMs;
    return true;
}

/// Hides the pickup until its timer has run and the player has gone.
void Hide(CPickup& pickup, ePickupType type, uint32_t returnMs) {
    PS::Remove(pickup);
    pickup.type = type;
    pickup.hidden = true;
    pickup.timer = CFrameTimer::gameTime + returnMs;
}

bool CollectStreet(CPickup& pickup, CPlayerPed& player, CVehicle* vehicle, int playerIndex) {
    const int model = pickup.ModelIndex();
    const int type = PS::WeaponTypeOfModel(model);
    if (!PS::ApplySpecial(model, playerIndex)) {
        if (!player.CanTakeWeapon(static_cast<WeaponType>(type), false)) {
            return false;
        }
        if (type != 0) {
            // An amount of 0 has two meanings, told apart by the flag: with kAmountTaken the
            // ammunition is gone and 0 is given, without it the weapon's table amount applies. An
            // amount of 30 is given as 30 either way.
            const bool taken = (pickup.flags & CPickup::kAmountTaken) != 0;
            const int32_t amount = pickup.amount != 0 ? static_cast<int32_t>(pickup.amount)
                                                      : (taken ? 0 : PickupTables::DroppedAmount(type));
            GiveWeapon(player, type, amount);
            PlayModelSound(eSoundEvent::PickupCollected, model);
        } else if (IsModel(model, E::PickupCamera) && vehicle != nullptr) {
            CSoundFrontEnd::PlayFrontEndSound(eSoundEvent::PickupBonus);
        }
    }
    const ePickupType kind = pickup.type;
    // The pickup type is tested before the model: a StreetRespawn pickup waits 30 seconds even if
    // it is a bribe. Of the slow ones, a bribe waits 5 minutes and the rest 6.
    const uint32_t returnMs = kind == ePickupType::StreetRespawn ? kStreetReturnMs
                              : IsModel(model, E::PickupBribe)   ? kBribeReturnMs
                                                                 : kSlowReturnMs;
    Hide(pickup, kind, returnMs);
    return true;
}

bool CollectSingle(CPickup& pickup, CPlayerPed& player, int playerIndex) {
    const int model = pickup.ModelIndex();
    const int type = PS::WeaponTypeOfModel(model);
    if (!PS::ApplySpecial(model, playerIndex)) {
        // A player who can't take the weapon may still get its ammunition if it belongs to slots 4
        // to 6. The pickup then stays where it is, marked as emptied.
        if (!player.CanTakeWeapon(static_cast<WeaponType>(type), false)) {
            PS::TakeSwapAmmo(pickup, player);
            return false;
        }
        if (type != 0) {
            const bool taken = (pickup.flags & CPickup::kAmountTaken) != 0;
            // Same rule as in CollectStreet, except that the default comes from StreetAmount and
            // not DroppedAmount.
            const int32_t amount = pickup.amount != 0 ? static_cast<int32_t>(pickup.amount)
                                                      : (taken ? 0 : PickupTables::StreetAmount(type));
            GiveWeapon(player, type, amount);
        }
    }
    if (IsModel(model, E::PickupSave)) {
        CSoundFrontEnd::PlayFrontEndSound(eSoundEvent::PickupSave);
    } else {
        PlayModelSound(eSoundEvent::PickupCollected, model);
        if (IsModel(model, E::PickupClothes)) {
            CHudRenderer::StartClothesCountdown();
        }
    }
    PS::Remove(pickup);
    return true;
}

bool CollectPackage(CPickup& pickup) {
    CPlayerInfo& info = GetCurrentPlayerInfo();
    ++info.packagesCollected;
    info.money += kPackageMoney;
    // The count already includes this package, so with a total of 100 the hundredth one triggers
    // the bonus. It pays both rewards, 100 and 100,000, and shows the final message in place of
    // the running count.
    if (info.packagesCollected >= info.totalPackages) {
        CGarageSystem::ShowMessage("CO_ALL", -1, kPackageMessageMs, -1);
        info.money += kAllPackagesMoney;
    } else {
        CGarageSystem::ShowMessage("CO_ONE", info.packagesCollected, kPackageMessageMs, info.totalPackages);
    }
    PS::Remove(pickup);
    CSoundFrontEnd::PlayFrontEndSound(eSoundEvent::PickupHiddenPackage);
    return true;
}

bool CollectCash(CPickup& pickup, CPlayerPed& player) {
    CPlayerInfo& info = GetCurrentPlayerInfo();
    info.money = std::min(CPlayerInfo::kMaxMoney, info.money + static_cast<int32_t>(pickup.amount));
    CHudRenderer::ShowPickupMoney(static_cast<int32_t>(pickup.amount));
    PS::Remove(pickup);
    CSoundFrontEnd::PlayFrontEndSound(eSoundEvent::PickupMoney);
    player.RequestSpeech(SpeechPhrase::Harass);
    return true;
}

// The fraction is dropped, not carried over: 57.9 pays 57 and the store restarts from 0. Returning
// false keeps the pickup in the world to fill up again, and IsRefused turns the player away until
// it has.
bool CollectRevenue(CPickup& pickup) {
    CPlayerInfo& info = GetCurrentPlayerInfo();
    info.money = std::min(CPlayerInfo::kMaxMoney, info.money + static_cast<int32_t>(pickup.revenue));
    pickup.revenue = 0.0f;
    CSoundFrontEnd::PlayFrontEndSound(eSoundEvent::PickupMoney);
    return false;
}

bool ShowLockedProperty(CPickup& pickup) {
    // Shown once per visit: the flag blocks repeats until TouchAndTake clears it when the player
    // steps off.
    if ((pickup.flags & CPickup::kMessageShowing) == 0) {
        pickup.flags |= CPickup::kMessageShowing;
        char key[9] = {};
        pickup.CopyMessageKey(key);
        ShowHelp(key);
    }
    return false;
}

/// The key's last letter names the control scheme: L for the pad's first two modes, T for the third, C for the fourth.
void MatchKeyToControls(CPickup& pickup) {
    const size_t length = strnlen(pickup.messageKey, sizeof(pickup.messageKey));
    if (length <= 2 || pickup.messageKey[length - 2] != '_') {
        return;
    }
    const PadControlMode mode = CPad::Player().ControlMode;
    pickup.messageKey[length - 1] = mode < PadControlMode::Alternate    ? 'L'
                                    : mode == PadControlMode::Alternate ? 'T'
                                                                        : 'C';
}

bool OfferProperty(CPickup& pickup) {
    MatchKeyToControls(pickup);
    char key[9] = {};
    pickup.CopyMessageKey(key);
    // This offer goes by whether any help text is on screen and not by the pickup's message flag,
    // so it waits for another message to finish and comes back when its own runs out.
    if (!CHudRenderer::IsHelpMessageShowing()) {
        TextChar text[256] = {};
        CScreenMessages::InsertNumbers(CText::LookupGlobal(key), {static_cast<int32_t>(pickup.amount)}, text);
        CHudRenderer::SetHelpMessage(text, false, false);
    }
    if (PS::takeButtonFrames == 0) {
        return false;
    }
    // From here on the button has been pressed. A mission blocks the sale before money is looked
    // at, and a balance equal to the price is enough.
    CPlayerInfo& info = GetCurrentPlayerInfo();
    if (CScriptEngine::IsOnMission()) {
        ShowHelp("PROP_2");
        return false;
    }
    if (info.money >= static_cast<int32_t>(pickup.amount)) {
        info.money -= static_cast<int32_t>(pickup.amount);
        // Cleared here because this handler never sets the message flag, which is what
        // TouchAndTake goes by when it empties the box after a successful take.
        CHudRenderer::SetHelpMessage(nullptr, false, false);
        PS::Remove(pickup);
        return true;
    }
    ShowHelp("PROP_1");
    return false;
}

} // namespace

// Needs a non-null player, who is used before Collect makes its own test. The order matters: touch
// and life first, then the rampage and weapon rules, then the refusals, since a weapon's
// ammunition may be taken on the way even if the pickup itself stays.
bool CPickupSystem::TouchAndTake(CPickup& pickup, CPlayerPed* player, CVehicle* vehicle, int playerIndex) {
    const int model = pickup.ModelIndex();
    if (!IsTouched(pickup, *player, vehicle) || player->health <= 0.0f) {
        if ((pickup.flags & CPickup::kMessageShowing) != 0) {
            ClearHelp(pickup);
        }
        return false;
    }
    // Armour, health and adrenaline skip both the rampage and the weapon rules, so they can be
    // taken during a rampage. Models whose weapon type is above 36 skip them too.
    if (!CModelIndices::IsAnyOf(model, {E::PickupBodyArmour, E::PickupHealth, E::PickupAdrenaline})) {
        const int type = WeaponTypeOfModel(model);
        if (type <= 36) {
            if (CRampage::IsRunning() &&
                !CModelIndices::IsAnyOf(model, {E::PickupBribe, E::PickupHealth, E::PickupBodyArmour, E::Money})) {
                // Dropping the flag lets the swap prompt be shown afresh after the rampage.
                pickup.flags &= static_cast<uint8_t>(~CPickup::kMessageShowing);
                return false;
            }
            if (type != 0 && !MayTakeWeapon(pickup, *player, type)) {
                return false;
            }
        }
    }
    if (IsRefused(pickup, *player)) {
        return false;
    }
    // Read before Collect, whose handlers can set the flag or remove the pickup.
    const bool helpShowing = (pickup.flags & CPickup::kMessageShowing) != 0;
    pickup.collector = static_cast<uint8_t>(playerIndex);
    const bool used = Collect(pickup, player, vehicle, playerIndex);
    if (used && helpShowing) {
        CHudRenderer::SetHelpMessage(nullptr, false, false);
    }
    return used;
}

bool CPickupSystem::Collect(CPickup& pickup, CPlayerPed* player, CVehicle* vehicle, int playerIndex) {
    if (player == nullptr) {
        return false;
    }
    // Property handlers return false while the player just stands there, so Collect keeps being
    // called and the pad would keep shaking.
    if (!CModelIndices::IsAnyOf(pickup.ModelIndex(), {E::PickupPropertyLocked, E::PickupPropertyForSale})) {
        CPad::StartVibration(0, kVibrationMs, kVibrationLevel);
    }
    switch (pickup.type) {
    case ePickupType::Shop:
        return CollectShop(pickup, *player, playerIndex);
    case ePickupType::StreetRespawn:
    case ePickupType::StreetRespawnSlow:
        return CollectStreet(pickup, *player, vehicle, playerIndex);
    case ePickupType::SingleUse:
    case ePickupType::TimedDrop:
    case ePickupType::LongTimedDrop:
    case ePickupType::TimedBySeconds:
        return CollectSingle(pickup, *player, playerIndex);
    case ePickupType::HiddenPackage:
        return CollectPackage(pickup);
    case ePickupType::Cash:
        return CollectCash(pickup, *player);
    case ePickupType::Revenue:
        return CollectRevenue(pickup);
    case ePickupType::PropertyLocked:
        return ShowLockedProperty(pickup);
    case ePickupType::PropertyForSale:
        return OfferProperty(pickup);
    default:
        return false;
    }
}

// True means the model has been dealt with here, even if nothing but a sound came of it; false
// sends the caller on to its weapon steps. The effects go to the current player, and the second
// argument is ignored.
bool CPickupSystem::ApplySpecial(int model, int) {
    CPlayerPed* player = GetCurrentPlayerPed();
    if (player == nullptr) {
        return false;
    }
    const CPlayerInfo& info = GetCurrentPlayerInfo();
    if (IsModel(model, E::PickupAdrenaline)) {
        player->slowMotionOn = true;
        player->slowMotionEnd = CFrameTimer::gameTime + kAdrenalineMs;
        player->stamina.current = player->stamina.maximum;
        CSoundFrontEnd::PlayFrontEndSound(eSoundEvent::PickupPowerUp);
    } else if (IsModel(model, E::PickupBodyArmour)) {
        player->armour = static_cast<float>(info.maxArmour);
        CSoundFrontEnd::PlayFrontEndSound(eSoundEvent::PickupRewardC);
    } else if (IsModel(model, E::PickupHealth)) {
        player->health = static_cast<float>(info.maxHealth);
        CSoundFrontEnd::PlayFrontEndSound(eSoundEvent::PickupRewardA);
    } else if (IsModel(model, E::PickupBribe)) {
        // One level is taken off and the result held at 0 or above: level 3 becomes 2, level 1
        // becomes 0.
        player->ForceWantedLevel(std::max(0, static_cast<int>(player->wanted.level) - 1));
        CSoundFrontEnd::PlayFrontEndSound(eSoundEvent::PickupBonus);
    } else if (CModelIndices::IsAnyOf(model, {E::PickupInfo, E::PickupBonus, E::PickupRampage})) {
        CSoundFrontEnd::PlayFrontEndSound(eSoundEvent::PickupBonus);
    } else if (IsModel(model, E::PickupGoodCar)) {
        // Collected for the script's sake only.
    } else if (IsModel(model, E::PickupBadCar)) {
        // On foot there is no effect, yet the result is still true, so the pickup is used up.
        if (player->OccupiedVehicle() != nullptr) {
            CScreenMessages::AddBigMessage(CText::LookupGlobal("MRCPU06"), kBadCarMessageMs, 1);
            player->BadCarPickupHook(kBadCarMs);
        }
    } else {
        return false;
    }
    return true;
}

// Gives a pickup's ammunition without the weapon, at most once per filling. A drop holding 30 adds
// 30 and is left with amount 0 and kAmountTaken set, so the next call adds nothing. If
// TopUpNearbyDrop later raises the amount, the new rounds can be taken despite the flag. Shop
// stock is excluded because it has to be paid for.
void CPickupSystem::TakeSwapAmmo(CPickup& pickup, CPlayerPed& player) {
    if (pickup.type == ePickupType::Shop) {
        return;
    }
    const int type = WeaponTypeOfModel(pickup.ModelIndex());
    if (type <= 0 || type >= kNumWeaponTypes) {
        return;
    }
    const int slot = CWeaponData::Get(static_cast<WeaponType>(type)).slot;
    if (slot < kFirstSwapSlot || slot > kLastSwapSlot) {
        return;
    }
    if (!(pickup.amount == 0 && (pickup.flags & CPickup::kAmountTaken) != 0)) {
        const int32_t amount =
            pickup.amount != 0 ? static_cast<int32_t>(pickup.amount) : PickupTables::DroppedAmount(type);
        player.AddWeaponAmmo(static_cast<WeaponType>(type), amount);
        CSoundFrontEnd::AddEntityEvent(player.audioHandle, eSoundEvent::WeaponReload, static_cast<float>(type));
    }
    // Both are needed: an amount of 0 without the flag would read as the weapon's default amount
    // and be given out again.
    pickup.amount = 0;
    pickup.flags |= CPickup::kAmountTaken;
}
