#include "base/FrameTimer.h"
#include "control/Pad.h"
#include "control/camera/Camera.h"
#include "effects/GameClock.h"
#include "frontend/Stats.h"
#include "frontend/hud/HudRenderer.h"
#include "frontend/hud/ScreenMessages.h"
#include "frontend/text/Text.h"
#include "gameplay/MissionTaxiRide.h"
#include "gameplay/Payphones.h"
#include "gameplay/PlayerRespawnLogic.h"
#include "gameplay/Rampage.h"
#include "gameplay/RespawnPoints.h"
#include "gameplay/garages/GarageSystem.h"
#include "gameplay/pickups/PickupSystem.h"
#include "gameplay/weapons/WeaponData.h"
#include "peds/objectives/PedObjective.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "streaming/ModelIndices.h"
#include "streaming/ResourceStreamer.h"
#include "streaming/modelinfo/FixedModels.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "support/GameFixture.h"
#include "traffic/RoadGraph.h"
#include "vehicles/Vehicle.h"
#include "world/Building.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr CVector kHospital{910.0f, -776.0f, 3.15f}; // Where the sample script registers it.

bool HoldsAnyWeapon(const CPlayerPed& player) {
    for (const CWeaponSlot& slot : player.weapons.slots) {
        if (slot.type != WeaponType::Unarmed) {
            return true;
        }
    }
    return false;
}

/// A death at 20:30 with 500 money: the screen fades from 3,048 ms, at 4,596 ms he stands at the hospital with 400,
/// no weapons and the clock at 08:30 of the next day, and from 4,608 ms he plays again.
TEST(Play, DeathFadesChargesAndRestartsAtTheHospital) {
    test::GameFixture game({.pixels = false});
    game.StartNewGame();
    game.Step(30);

    CPlayerInfo& info = GetCurrentPlayerInfo();
    CPlayerPed* player = info.ped;
    ASSERT_NE(player, nullptr);
    ASSERT_GE(CRespawnPoints::numHospitals, 1);
    info.money = 500;
    player->AddWeapon(WeaponType::Colt45, 40);
    // He has stepped in blood, which would last him past the restart.
    player->pedFlags.Set(PedFlag::BloodyFootprints);
    player->injuries.bloodyFootprints = 250;
    CGameClock::SetTime(20, 30);
    const int32_t days = gStats.daysPassed;

    CGarageSystem::ShowMessage("GA_21", -1, 60'000, -1);

    info.SetKilled();
    const uint32_t died = info.stateTime;
    ASSERT_TRUE(
        game.StepUntil([&] { return CFrameTimer::gameTime - died > CPlayerRespawnLogic::kDeathFadeOutMs; }, 200));
    game.Step(2); // The camera takes the fade up in its next frame.
    EXPECT_EQ(gCamera.GetFadeDirection(), eFadeDirection::ToColour);
    // The clock runs a minute a second: put it back to 20:30 just before the restart.
    ASSERT_TRUE(game.StepUntil([&] { return CFrameTimer::gameTime - died >= 4500; }, 60));
    CGameClock::SetTime(20, 30);
    EXPECT_EQ(info.money, 500);

    ASSERT_TRUE(game.StepUntil([&] { return info.money != 500; }, 200));
    EXPECT_GE(CFrameTimer::previousGameTime - died, CPlayerRespawnLogic::kDeathFadeOutMs);
    EXPECT_EQ(info.money, 400);
    EXPECT_FALSE(HoldsAnyWeapon(*player));
    EXPECT_EQ(CGameClock::hours, 8);
    EXPECT_LE(CGameClock::minutes - 30, 1) << "the minutes stay, give or take the frame's own tick";
    EXPECT_EQ(gStats.daysPassed, days + 1);
    EXPECT_LT(Distance2D(player->GetPosition(), kHospital), 2.0f);
    EXPECT_EQ(player->health, 100.0f);
    EXPECT_FALSE(player->pedFlags.Test(PedFlag::BloodyFootprints));
    EXPECT_EQ(player->injuries.bloodyFootprints, 0u) << "his shoes are clean";
    EXPECT_EQ(CGarageSystem::messageEnd, 0u) << "the garages are reset for his new life";
    int dressed = -1;
    EXPECT_NE(CModelInfoStore::FindByName("plr", &dressed), nullptr) << "he comes back in his own clothes";
    EXPECT_EQ(dressed, player->modelIndex);
    EXPECT_TRUE(CResourceStreamer::IsLoaded(player->modelIndex));

    ASSERT_TRUE(game.StepUntil([&] { return info.IsPlaying(); }, 60));
    EXPECT_GE(CFrameTimer::gameTime - died, CPlayerRespawnLogic::kControlBackMs);
}

/// A mission's taxi ride: armed before a death, a cab waits at the pick-up point by the hospital; the player gets in
/// behind the driver, the screen darkens, and he is let out at the mission's start 9 poorer.
TEST(Play, AnArmedTaxiRideTakesThePlayerBackAfterADeathForItsFare) {
    test::GameFixture game({.pixels = false});
    game.StartNewGame();
    game.Step(30);

    CPlayerInfo& info = GetCurrentPlayerInfo();
    CPlayerPed* player = info.ped;
    ASSERT_NE(player, nullptr);
    const int pickupNode = CRoadGraph::FindNearestNode(kHospital, RoadNetwork::Cars, 100.0f);
    const int startNode = CRoadGraph::FindNearestNode(player->GetPosition(), RoadNetwork::Cars, 100.0f);
    ASSERT_GE(pickupNode, 0);
    ASSERT_GE(startNode, 0);
    const CVector missionStart = CRoadGraph::NodePosition(startNode);
    ASSERT_GT(Distance2D(missionStart, kHospital), 100.0f) << "the ride must go somewhere";
    CMissionTaxiRide::AddPickupPoint(CRoadGraph::NodePosition(pickupNode), CRoadGraph::FirstLinkHeading(pickupNode));
    CMissionTaxiRide::Arm(missionStart, 0.0f);

    info.SetKilled();
    ASSERT_TRUE(game.StepUntil([] { return CMissionTaxiRide::state == eTaxiRideState::Waiting; }, 400));
    CVehicle* taxi = CMissionTaxiRide::taxi.Get();
    ASSERT_NE(taxi, nullptr);
    EXPECT_EQ(taxi->modelIndex, FixedModel::MissionTaxi);
    EXPECT_NE(taxi->driver.Get(), nullptr);
    ASSERT_TRUE(game.StepUntil([&] { return info.IsPlaying(); }, 60));
    info.money = 5;

    player->SetObjectiveWithTarget(ePedObjective::EnterAsPassenger, taxi);
    ASSERT_TRUE(game.StepUntil([] { return CMissionTaxiRide::state == eTaxiRideState::PlayerAboard; }, 1500));
    EXPECT_FALSE(CPad::PadByIndex(0).ControlsEnabled());
    ASSERT_TRUE(game.StepUntil([] { return CMissionTaxiRide::state == eTaxiRideState::Arrived; }, 900));
    EXPECT_LT(Distance2D(taxi->GetPosition(), missionStart), 3.0f);
    ASSERT_TRUE(game.StepUntil([] { return CMissionTaxiRide::state == eTaxiRideState::Off; }, 900));
    EXPECT_EQ(info.money, 0) << "the fare of 9 takes what he has, and no more";
    EXPECT_EQ(player->OccupiedVehicle(), nullptr);
    EXPECT_LT(Distance2D(player->GetPosition(), missionStart), 10.0f);
    EXPECT_TRUE(CPad::PadByIndex(0).ControlsEnabled());
    EXPECT_EQ(taxi->creationType, eVehicleCreationType::Random) << "the cab goes back to the traffic";
}

/// A property for sale offers itself in the help box even after an earlier help text has come and gone, and is
/// bought with the take button for exactly its price.
TEST(Play, APropertyForSaleShowsItsTextAfterAnEarlierHelpAndSellsForItsPrice) {
    test::GameFixture game({.pixels = false});
    game.StartNewGame();
    game.Step(30);
    CPlayerPed* player = GetCurrentPlayerPed();
    ASSERT_NE(player, nullptr);

    CHudRenderer::SetHelpMessage(CText::LookupGlobal("LG_54"), false, false);
    ASSERT_TRUE(game.StepUntil([] { return CHudRenderer::IsHelpMessageShowing(); }, 30));
    ASSERT_TRUE(game.StepUntil([] { return !CHudRenderer::IsHelpMessageShowing(); }, 400));

    CPickup& property = CPickupSystem::pickups[CPickupSystem::kNumGeneralSlots - 1];
    property = {};
    property.type = ePickupType::PropertyForSale;
    property.amount = 250;
    property.position = player->GetPosition();
    std::memcpy(property.messageKey, "LG_21", 5); // No letter for the control scheme to replace.
    EXPECT_FALSE(CPickupSystem::Collect(property, player, nullptr, kCurrentPlayerIndex));
    const TextChar* offer = CText::LookupGlobal("LG_21");
    ASSERT_NE(offer[0], 0);
    EXPECT_TRUE(CScreenMessages::StringsEqual(CHudRenderer::helpText.data(), offer, CHudRenderer::kTextSize));

    CPlayerInfo& info = GetCurrentPlayerInfo();
    info.money = 249;
    CPickupSystem::takeButtonFrames = 6;
    EXPECT_FALSE(CPickupSystem::Collect(property, player, nullptr, kCurrentPlayerIndex));
    EXPECT_EQ(info.money, 249);
    EXPECT_EQ(property.type, ePickupType::PropertyForSale);
    info.money = 250;
    EXPECT_TRUE(CPickupSystem::Collect(property, player, nullptr, kCurrentPlayerIndex));
    EXPECT_EQ(info.money, 0);
    EXPECT_EQ(property.type, ePickupType::None);
}

/// A street pistol taken on foot is reported once, and comes back only after 30 s and once he is 10 units away.
TEST(Play, AStreetWeaponPickupIsTakenOnceAndReturnsWhenThePlayerHasGone) {
    test::GameFixture game({.width = 640, .height = 360, .pixels = std::getenv("HALDEN_TEST_PICTURES") != nullptr});
    game.StartNewGame();
    game.Step(90);
    CPlayerPed* player = GetCurrentPlayerPed();
    ASSERT_NE(player, nullptr);
    const int model = CPickupSystem::ModelForWeapon(static_cast<int>(WeaponType::Colt45));
    ASSERT_GE(model, 0);
    CResourceStreamer::RequestResource(model, {});
    CResourceStreamer::LoadAllRequested(false);
    const CVector feet = player->GetPosition();
    const int32_t handle = CPickupSystem::GeneratePickup(feet, model, static_cast<uint8_t>(ePickupType::StreetRespawn),
                                                         0, 0, false, nullptr);
    ASSERT_NE(handle, CPickupSystem::kNoHandle);
    if (const char* folder = std::getenv("HALDEN_TEST_PICTURES")) {
        // A second one a few steps ahead, left lying, to be seen glowing in the street.
        CPickupSystem::GeneratePickup(feet + player->GetForward() * 3.0f, model,
                                      static_cast<uint8_t>(ePickupType::StreetRespawn), 0, 0, false, nullptr);
        game.Step(4);
        game.SaveScreenshot(std::string(folder) + "/pickup_glow.png");
    }
    ASSERT_TRUE(game.StepUntil(
        [&] { return player->weapons.slots[CWeaponData::Get(WeaponType::Colt45).slot].type == WeaponType::Colt45; },
        30));
    EXPECT_EQ(player->weapons.slots[CWeaponData::Get(WeaponType::Colt45).slot].ammoTotal,
              PickupTables::DroppedAmount(static_cast<int>(WeaponType::Colt45)));
    EXPECT_TRUE(CPickupSystem::WasCollected(handle));
    EXPECT_FALSE(CPickupSystem::WasCollected(handle));
    CPickup& pickup = CPickupSystem::pickups[static_cast<size_t>(CPickupSystem::IndexFromHandle(handle))];
    EXPECT_TRUE(pickup.hidden);

    game.Step(40 * test::GameFixture::kFramesPerSecond); // Long past its 30 s, but he stands on it.
    EXPECT_TRUE(pickup.hidden);
    player->Teleport(feet + CVector{11.0f, 0.0f, 0.0f});
    ASSERT_TRUE(game.StepUntil([&] { return !pickup.hidden; }, 12));
    EXPECT_NE(pickup.object, nullptr);
}

/// The take button counts only while the controls are on. Another weapon for a slot he fills shows its swap prompt
/// once; a press while he has just fired clears it and takes nothing, and the prompt does not come back while he
/// stays on it. A later press takes the weapon.
TEST(Play, ASwapIsTakenByAPressWithTheControlsOnAndItsPromptStaysDownAfterAnEarlyOne) {
    test::GameFixture game({.pixels = false});
    game.StartNewGame();
    game.Step(30);
    CPlayerPed* player = GetCurrentPlayerPed();
    ASSERT_NE(player, nullptr);
    CPad& pad = CPad::Player();
    pad.OldState.LeftShoulder1 = 0;
    pad.NewState.LeftShoulder1 = 255;
    pad.DisableMask.Set(PadDisabler::Garage);
    CPickupSystem::takeButtonFrames = 0;
    CPickupSystem::UpdateAll();
    EXPECT_EQ(CPickupSystem::takeButtonFrames, 0);
    pad.DisableMask.Set(PadDisabler::Garage, false);
    CPickupSystem::UpdateAll();
    EXPECT_EQ(CPickupSystem::takeButtonFrames, 6);
    pad.NewState.LeftShoulder1 = 0;

    constexpr WeaponType held = WeaponType::Colt45;
    constexpr WeaponType offered = WeaponType::Python;
    ASSERT_EQ(CWeaponData::Get(held).slot, CWeaponData::Get(offered).slot);
    const int slot = CWeaponData::Get(offered).slot;
    const int model = CPickupSystem::ModelForWeapon(static_cast<int>(offered));
    CResourceStreamer::RequestResource(model, {});
    CResourceStreamer::LoadAllRequested(false);
    player->AddWeapon(held, 30);
    const int32_t handle = CPickupSystem::GeneratePickup(
        player->GetPosition(), model, static_cast<uint8_t>(ePickupType::SingleUse), 0, 0, false, nullptr);
    ASSERT_NE(handle, CPickupSystem::kNoHandle);
    CPickup& pickup = CPickupSystem::pickups[static_cast<size_t>(CPickupSystem::IndexFromHandle(handle))];
    const auto update = [&] { return CPickupSystem::UpdatePickup(pickup, player, nullptr, kCurrentPlayerIndex); };

    player->lastAttackTime = CFrameTimer::gameTime;
    CPickupSystem::takeButtonFrames = 0;
    EXPECT_FALSE(update());
    EXPECT_NE(CHudRenderer::helpText[0], 0);
    CPickupSystem::takeButtonFrames = 6;
    EXPECT_FALSE(update());
    EXPECT_EQ(CHudRenderer::helpText[0], 0);
    CPickupSystem::takeButtonFrames = 0;
    EXPECT_FALSE(update());
    EXPECT_EQ(CHudRenderer::helpText[0], 0);
    EXPECT_EQ(player->weapons.slots[static_cast<size_t>(slot)].type, held);

    player->lastAttackTime = CFrameTimer::gameTime - 2000;
    CPickupSystem::takeButtonFrames = 6;
    EXPECT_TRUE(update());
    EXPECT_EQ(player->weapons.slots[static_cast<size_t>(slot)].type, offered);
}

/// Money goes down in one pickup for each 30 up to four, each of an equal share and up to 3 more: a dead
/// passer-by's 120 in four of 30, his 29 in one, and a parking meter's 0 still in one of up to 3.
TEST(Play, MoneyIsDroppedInOnePickupForEachThirtyUpToFour) {
    test::GameFixture game({.pixels = false});
    game.StartNewGame();
    game.Step(30);
    CPlayerPed* player = GetCurrentPlayerPed();
    ASSERT_NE(player, nullptr);
    ASSERT_GE(CModelIndices::Get(ModelEntry::Money), 0) << "the bundle has a money model";
    struct Case {
        int amount;
        int pickups;
        uint32_t share;
    };
    constexpr Case kCases[] = {{120, 4, 30}, {29, 1, 29}, {0, 1, 0}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.amount);
        for (CPickup& p : CPickupSystem::pickups) {
            if (p.type == ePickupType::Cash) {
                CPickupSystem::Remove(p);
            }
        }
        CPickupSystem::DropMoney(player->GetPosition() + CVector{4.0f, 4.0f, 0.0f}, c.amount);
        int dropped = 0;
        for (const CPickup& p : CPickupSystem::pickups) {
            if (p.type == ePickupType::Cash) {
                ++dropped;
                EXPECT_GE(p.amount, c.share);
                EXPECT_LE(p.amount, c.share + 3);
            }
        }
        EXPECT_EQ(dropped, c.pickups);
    }
}

/// A rampage of three kills with a pistol passes on the third, and gives back what he held in that slot.
TEST(Play, ARampagePassesOnItsLastKillAndGivesTheOldWeaponBack) {
    test::GameFixture game({.pixels = false});
    game.StartNewGame();
    game.Step(30);
    CPlayerPed* player = GetCurrentPlayerPed();
    ASSERT_NE(player, nullptr);
    const int slot = CWeaponData::Get(WeaponType::Colt45).slot;
    WeaponType own = WeaponType::Unarmed;
    for (int type = 1; type < kNumWeaponTypes; ++type) {
        if (type != static_cast<int>(WeaponType::Colt45) &&
            CWeaponData::Get(static_cast<WeaponType>(type)).slot == slot) {
            own = static_cast<WeaponType>(type);
            break;
        }
    }
    ASSERT_NE(own, WeaponType::Unarmed) << "another weapon shares the pistol's slot";
    player->AddWeapon(own, 17);

    ASSERT_TRUE(
        CRampage::Start(static_cast<int32_t>(WeaponType::Colt45), -1, 3, CRampage::kAnyPed, nullptr, 0, 0, 0, 1));
    EXPECT_EQ(player->weapons.slots[static_cast<size_t>(slot)].type, WeaponType::Colt45);
    EXPECT_EQ(player->weapons.slots[static_cast<size_t>(slot)].ammoTotal, CRampage::kRampageAmmo);
    for (int kill = 1; kill <= 3; ++kill) {
        CRampage::RegisterPedKill(*player, WeaponType::Colt45);
        CRampage::RegisterPedKill(*player, WeaponType::Uzi); // Another weapon does not count.
        game.Step();
        EXPECT_EQ(CRampage::GetState(), kill < 3 ? eRampageState::Running : eRampageState::Passed) << kill;
    }
    EXPECT_EQ(player->weapons.slots[static_cast<size_t>(slot)].type, own);
    EXPECT_EQ(player->weapons.slots[static_cast<size_t>(slot)].ammoTotal, 17);
    // A failure after the pass gives nothing back a second time, and a fresh start saves his own weapon again.
    CRampage::Abort();
    EXPECT_EQ(player->weapons.slots[static_cast<size_t>(slot)].ammoTotal, 17);
    ASSERT_TRUE(
        CRampage::Start(static_cast<int32_t>(WeaponType::Colt45), 60'000, 5, CRampage::kAnyPed, nullptr, 0, 0, 0, 0));
    ASSERT_TRUE(
        CRampage::Start(static_cast<int32_t>(WeaponType::Colt45), 60'000, 5, CRampage::kAnyPed, nullptr, 0, 0, 0, 0));
    CRampage::Abort();
    EXPECT_EQ(player->weapons.slots[static_cast<size_t>(slot)].type, own);
    EXPECT_EQ(player->weapons.slots[static_cast<size_t>(slot)].ammoTotal, 17);
    EXPECT_FALSE(CRampage::Start(-3, 60'000, 5, CRampage::kAnyPed, nullptr, 0, 0, 0, 0));
    EXPECT_EQ(CRampage::ModelKills(-1), 0);
    EXPECT_EQ(CRampage::ModelKills(5000), 0);
}

} // namespace

namespace {

/// The town's phone boxes are pay phones: the script reserves the one nearest a point as its first, and a ringing one
/// shivers in bursts once the camera comes near.
TEST(Play, ThePhoneBoxesArePayPhonesThatTheScriptReservesAndRings) {
    test::GameFixture game({.pixels = false});
    game.StartNewGame();
    game.Step(30);
    ASSERT_GE(CPayphones::numPhones, 2) << "the town has phone boxes";
    const int last = CPayphones::numPhones - 1;
    CPayphone* far = CPayphones::Get(last);
    ASSERT_NE(far, nullptr);
    const CVector at = far->position;
    const CBuilding* booth = far->building;

    EXPECT_EQ(CPayphones::ActivateNearest(at.x + 1.0f, at.y), 0);
    EXPECT_EQ(CPayphones::numActive, 1);
    EXPECT_EQ(CPayphones::Get(0)->building, booth) << "the reserved phone moved to the front";
    EXPECT_EQ(CPayphones::Get(0)->state, ePayphoneState::Reserved);
    EXPECT_EQ(CPayphones::ActivateNearest(at.x + 5000.0f, at.y), -1);
    EXPECT_FALSE(CPayphones::SetRinging(-1));
    EXPECT_FALSE(CPayphones::SetRinging(CPayphones::numPhones));
    EXPECT_EQ(CPayphones::Get(-1), nullptr);
    EXPECT_EQ(CPayphones::Get(CPayphones::kMaxPhones + 5), nullptr);

    ASSERT_TRUE(CPayphones::SetRinging(0));
    GetCurrentPlayerPed()->Teleport(at + CVector{3.0f, 3.0f, 0.0f});
    ASSERT_TRUE(game.StepUntil([] { return CPayphones::Get(0)->near; }, 120));
    ASSERT_TRUE(game.StepUntil([] { return CPayphones::Get(0)->building->matrix.up.z > 1.0f; }, 150))
        << "it shivers within a burst";
}

} // namespace
