/*
 * Fires guns from cars and bikes and follows each shot to its damage, reported event, ammunition,
 * smoke and aim. The shared fixture installs a weapon table with one usable Uzi and seats the
 * player in a car by setting both sides of the link. Car shots are fired directly from a weapon
 * slot, while bike shots go through DriveByFromBike, which is called once a frame and reads the
 * fire button, the camera and the rider's animations. Weapon data, camera, particles and rampage
 * are shared state, so the tests restore what they change.
 */
#include "base/FrameTimer.h"
#include "base/ScopedValue.h"
#include "base/StringUtil.h"
#include "control/camera/Camera.h"
#include "effects/particles/ParticlePool.h"
#include "gameplay/GameEventList.h"
#include "gameplay/Rampage.h"
#include "gameplay/weapons/WeaponData.h"
#include "gameplay/weapons/WeaponSlot.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "render/scene/SceneStream.h"
#include "sample/people/AnimationSet.h"
#include "sample/writers/AnimationWriter.h"
#include "streaming/anim/AnimAssoc.h"
#include "streaming/anim/AnimStore.h"
#include "streaming/modelinfo/FixedModels.h"
#include "support/CarFixture.h"
#include "support/TempBundle.h"
#include "vehicles/bike/Bike.h"
#include "world/Pools.h"
#include "world/WorldGrid.h"

#include <gtest/gtest.h>

namespace {

// Used both for the weapon table and for the expected loss of health, so the two cannot drift
// apart.
constexpr int32_t kUziDamage = 10;

/// The player at the wheel of a saloon facing north, with an Uzi for his drive-by slot.
class DriveBy : public test::CarFixture {
protected:
    // Only the Uzi's entry is filled in, and before Load is called. A clip of 30 and an interval
    // of 100 ms are what the ammunition counts in the tests rest on.
    DriveBy() {
        CWeaponDataEntry& uzi = tables.singlePlayer[static_cast<size_t>(WeaponType::Uzi)];
        uzi.damage = kUziDamage;
        uzi.range = 30.0f;
        uzi.clipSize = 30;
        uzi.firingInterval = 100;
        uzi.reloadTime = 1000;
        uzi.slot = kDriveBySlot;
        uzi.modelId = -1;
        uzi.secondPartModelId = -1;
        CWeaponData::Load(&tables);
        CFrameTimer::gameTime = 40'000;
        CGameEventList::Clear();

        GetCurrentPlayerInfo().Reset();
        player = GetCurrentPlayerInfo().ped = Place(new CPlayerPed, {});
        car = AddCar(EntityStatus::Player);
        // Seats him without playing an entry, so every part of the link is set by hand: his
        // vehicle, his flag and state, and the car's driver.
        player->vehicle = car;
        player->inVehicle = true;
        player->state = ePedState::InVehicle;
        car->driver = player;
        CWorldGrid::RemoveEntity(player); // As a seated driver is.
    }
    ~DriveBy() override {
        car->driver = nullptr;
        GetCurrentPlayerInfo().ped = nullptr;
        // The fixture's own tables are about to be destroyed. A static set takes their place, so
        // the weapon data never refers to a dead object.
        static WeaponTables fresh;
        CWeaponData::Load(&fresh);
    }

    WeaponTables tables;
    CPlayerPed* player = nullptr;
    CAutomobile* car = nullptr;
};

} // namespace

TEST_F(DriveBy, AHitOnAPedDealsThreeTimesTheDamageInThePlayersName) {
    // The car faces north, so 6 units along x is to its right, the side that the shot below goes
    // to.
    CPed* victim = AddPed({6.0f, 0.0f, 0.0f}, 1.5707964f);
    victim->health = victim->maxHealth = 1000.0f; // It stays up, whatever it is hit in.
    CWeaponSlot uzi;
    uzi.Init(WeaponType::Uzi, 60);
    ASSERT_TRUE(uzi.FireFromVehicle(car, false, true));
    // 1,000 - 3 x 10 = 970.
    EXPECT_FLOAT_EQ(victim->health, 1000.0f - 3 * kUziDamage);
    // The slot holds an Uzi, but the injury is booked as a drive-by. The car is the damager there,
    // while the event names the player as offender.
    EXPECT_EQ(victim->injuries.lastWeapon, WeaponType::DriveBy);
    EXPECT_EQ(victim->injuries.lastDamager.Get(), car);
    int event = -1;
    ASSERT_TRUE(CGameEventList::FirstOfKind(GameEventKind::PedShot, event));
    EXPECT_EQ(CGameEventList::Get(event).entityHandle, CPools::GetPedHandle(victim));
    EXPECT_EQ(CGameEventList::Get(event).offender.Get(), player);
    // Init loads a full clip of 30 out of the 60 rounds, and one shot comes off both counts.
    EXPECT_EQ(uzi.ammoInClip, 29);
    EXPECT_EQ(uzi.ammoTotal, 59);
}

TEST_F(DriveBy, WithoutADriveByGunTheDoorsAreLeftAlone) {
    car->OpenDoorFromAnimation(static_cast<int>(eVehicleDoorId::FrontLeft), AnimId::None, 1.0f);
    // Makes sure that the door really stands open, or the last check would say nothing.
    ASSERT_FALSE(car->IsDoorClosed(CarDoor::FrontLeft));
    CWeaponSlot::DriveByFromCar(*car); // Unarmed: nothing happens.
    EXPECT_FALSE(car->IsDoorClosed(CarDoor::FrontLeft));
}

// The rider's arm comes from the poses of his bike, which the pedestrians' own group does not hold.
TEST_F(DriveBy, ABikeRiderHoldingTheGunRaisesHisArmAheadAndThenFires) {
    // Loads the bike poses from a generated file. The groups are built after the load so that they
    // can take the new animations in.
    const sample::Bytes file = sample::WriteAnimationFile("bikes", sample::people::MakeAnimations().GetFile("bikes"));
    ASSERT_TRUE(CAnimStore::LoadFile(*SceneStream::Open(file)));
    CAnimStore::BuildGroups();
    // The bike is created by the test itself and not by a fixture helper, so the test also has to
    // delete it.
    auto* bike = new CBike(FixedModel::SportBike, eVehicleCreationType::Mission);
    bike->handling = &handling;
    CPed* rider = AddPed({0.0f, 0.0f, 0.0f});
    rider->weapons.currentSlot = rider->AddWeapon(WeaponType::Uzi, 60);
    bike->SetDriver(rider);
    pad.ButtonB = CPadState::kButtonDown;

    CWeaponSlot::DriveByFromBike(*bike);
    const CAnimAssoc* ahead = rider->FindAnim(AnimId::BikeDriveByFront);
    ASSERT_NE(ahead, nullptr) << "no arm raised ahead";
    // A reference and not a copy, so that the loops below see the ammunition and state change.
    const CWeaponSlot& uzi = rider->CurrentWeapon();
    ASSERT_EQ(uzi.ammoInClip, 30) << "nothing fires before the arm is up";
    // Stops at the first shot, or after 90 frames of 33 ms, about 3 seconds, if none comes. Step
    // lets the arm rise, and only the call after it can find the pose finished.
    for (int frame = 0; frame < 3 * 30 && uzi.ammoInClip == 30; ++frame) {
        Step();
        CFrameTimer::gameTime += 33;
        CWeaponSlot::DriveByFromBike(*bike);
    }
    EXPECT_EQ(uzi.ammoInClip, 29) << "the raised arm fires ahead";
    // Firing ahead is aiming: the clip runs down to a reload rather than being topped up every frame.
    for (int frame = 0; frame < 6 * 30 && uzi.state != WeaponState::Reloading; ++frame) {
        // Three frames of 33 ms are 99 ms, just short of the firing interval, so a round takes
        // four frames. The remaining 29 need about 116 of the 180 frames allowed.
        Step();
        CFrameTimer::gameTime += 33;
        CWeaponSlot::DriveByFromBike(*bike);
    }
    EXPECT_EQ(uzi.state, WeaponState::Reloading);
    // The whole clip was fired: 60 - 30 = 30. Topping up on the way would have started a reload
    // with more rounds left.
    EXPECT_EQ(uzi.ammoTotal, 30);
    pad.ButtonB = 0;
    CWeaponSlot::DriveByFromBike(*bike);
    // The animation is still there right after the button is released, but its blend now falls.
    EXPECT_LT(rider->FindAnim(AnimId::BikeDriveByFront)->blendDelta, 0.0f) << "the arm comes down";
    // The rider belongs to the fixture and outlives the bike, so he is taken off before it is
    // deleted.
    bike->ClearDriver();
    delete bike;
}

// The smoke of the flash follows the way the seat view looks, whatever the player's zoom setting in vehicles.
TEST_F(DriveBy, TheFlashSmokeStaysStillOnlyWhileTheSeatViewLooksAside) {
    // The zoom values are set against the camera modes: the seat view comes with Far and Middle,
    // and the outside view has Middle too. A choice made by zoom would therefore fail a row.
    const struct {
        eCamMode mode;
        eLookDirection look;
        int32_t zoom;
        eParticleType smoke;
    } kCases[] = {
        {eCamMode::CloseVehicle, eLookDirection::Left, VehicleZoom::Far, eParticleType::MuzzleFlashStill},
        {eCamMode::CloseVehicle, eLookDirection::Forward, VehicleZoom::Middle, eParticleType::MuzzleFlash},
        {eCamMode::FollowVehicle, eLookDirection::Left, VehicleZoom::Middle, eParticleType::MuzzleFlash},
    };
    // Every system plain: white, size 1, lasting a second.
    test::TempBundle bundle;
    std::string systems;
    for (int id = 0; id < kNumParticleTypes; ++id) {
        systems += FormatString("system%d 255 255 255 0 0 0 0 0 1 0.1 255 0 0 200 0 10 0 0 0 0 0 0 0 0 0 0 0 0 1000 0 "
                                "0 0 0 0 0 0 0 0 0 4\n",
                                id);
    }
    bundle.WriteText("Data/PARTICLE.CFG", systems + ";the end\n");
    CParticlePool::Reset();
    // Declared after the bundle, so it runs first when the test ends and empties the pool while
    // the bundle still exists.
    const ScopeExit emptied([] { CParticlePool::Reset(); });
    for (const auto& c : kCases) {
        SCOPED_TRACE(static_cast<int>(c.look));
        // These three put the camera's values back at the end of each round, also when an
        // assertion leaves the test early.
        const ScopedValue mode(gCamera.ActiveView().mode, c.mode);
        const ScopedValue look(gCamera.ActiveView().lookDirection, c.look);
        const ScopedValue zoom(gCamera.m_vehicleZoom, c.zoom);
        // Smoke of the previous round would still be alive, so both kinds are cleared before the
        // counts.
        CParticlePool::RemoveAllOfSystem(eParticleType::MuzzleFlash);
        CParticlePool::RemoveAllOfSystem(eParticleType::MuzzleFlashStill);
        CWeaponSlot uzi;
        uzi.Init(WeaponType::Uzi, 60);
        ASSERT_TRUE(uzi.FireFromVehicle(car, true, true));
        EXPECT_EQ(CParticlePool::LiveCount(c.smoke), 1);
        // Together with the check before it, a sum of 1 means that the other kind of smoke was not
        // made.
        EXPECT_EQ(CParticlePool::LiveCount(eParticleType::MuzzleFlash) +
                      CParticlePool::LiveCount(eParticleType::MuzzleFlashStill),
                  1);
    }
}

// A vehicle level with the line wins over one nearer to it on the map but well above it: the bearing is taken in
// space.
TEST_F(DriveBy, AVehicleGunAimsAtTheVehicleClosestToItsLineInSpace) {
    const CVector origin = car->GetPosition();
    CAutomobile* above = AddCar(EntityStatus::Abandoned, {0.0f, 20.0f, 3.0f});
    CAutomobile* level = AddCar(EntityStatus::Abandoned, {1.0f, 40.0f, 0.0f});
    // The end goes in as the plain aim, 60 units ahead, and comes back moved to the chosen
    // vehicle. On the map the raised car lies exactly on this line and the other 1 unit beside it.
    // In space the first is about 8.5 degrees off it and the second about 1.4.
    CVector end = origin + CVector{0.0f, 60.0f, 0.0f};
    CWeaponSlot::AutoAimVehicleGun(car, nullptr, origin, end);
    // Scores: above 20 x (1 - 20 / sqrt(409)) = 0.22; level sqrt(1601) x (1 - 40.0125 / sqrt(1601)) = 0.0125.
    EXPECT_EQ(end, level->GetPosition());
    CWorldGrid::DestroyEntity(above);
    CWorldGrid::DestroyEntity(level);
}

// With someone aboard and the seat view, looking right fires at once, on a bike as in a car.
TEST_F(DriveBy, WithAPassengerAndTheSeatViewTheRightSideFiresBeforeTheArmIsUp) {
    const sample::Bytes file = sample::WriteAnimationFile("bikes", sample::people::MakeAnimations().GetFile("bikes"));
    ASSERT_TRUE(CAnimStore::LoadFile(*SceneStream::Open(file)));
    CAnimStore::BuildGroups();
    const ScopedValue mode(gCamera.ActiveView().mode, eCamMode::CloseVehicle);
    const ScopedValue look(gCamera.ActiveView().lookDirection, eLookDirection::Right);
    pad.ButtonB = CPadState::kButtonDown;
    // Each round gets a new bike and rider, so the second starts with a full clip and no arm
    // raised by the first.
    for (const uint8_t passengers : {0, 1}) {
        auto* bike = new CBike(FixedModel::SportBike, eVehicleCreationType::Mission);
        bike->handling = &handling;
        CPed* rider = AddPed({0.0f, 0.0f, 0.0f});
        rider->weapons.currentSlot = rider->AddWeapon(WeaponType::Uzi, 60);
        bike->SetDriver(rider);
        // Only the count is set and no ped is seated, which is why it goes back to 0 before the
        // bike is deleted.
        bike->numPassengers = passengers;
        CWeaponSlot::DriveByFromBike(*bike);
        EXPECT_NE(rider->FindAnim(AnimId::BikeDriveByRight), nullptr);
        // The arm is raised in both rounds, but only the rider with a passenger has fired after
        // this single call.
        EXPECT_EQ(rider->CurrentWeapon().ammoInClip, passengers > 0 ? 29 : 30) << int{passengers};
        bike->numPassengers = 0;
        bike->ClearDriver();
        delete bike;
    }
    pad.ButtonB = 0;
}

// At the end of a rampage in a car, the slot in hand follows the player's drive-by flag, whatever slot 5 holds.
TEST_F(DriveBy, ARampageEndedAtTheWheelPutsTheDriveBySlotInHandOnlyWhenDriveBysAreAllowed) {
    for (const bool allowed : {true, false}) {
        GetCurrentPlayerInfo().canUseVehicleWeapons = allowed;
        // A slot that is neither of the two expected ones, so both outcomes show as a change.
        player->weapons.currentSlot = 3;
        CRampage::state = eRampageState::Running;
        CRampage::Abort();
        EXPECT_EQ(CRampage::GetState(), eRampageState::Failed);
        EXPECT_EQ(player->weapons.currentSlot, allowed ? kDriveBySlot : kUnarmedSlot) << allowed;
    }
    // Clears the failed state, which would otherwise be carried into later tests.
    CRampage::Init();
}
