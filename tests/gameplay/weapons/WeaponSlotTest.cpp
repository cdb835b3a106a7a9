/*
 * Drives single weapon slots through filling, firing, reloading and release, and checks
 * ammunition, timers, reported events and explosions. The fixture loads its own weapon table, sets
 * the game clock to a fixed time and clears the event list, so an event found later comes from the
 * test itself. Time stands still unless a test calls Advance, which lets shots and delays be
 * checked to the millisecond.
 */
#include "gameplay/weapons/WeaponSlot.h"
#include "base/FrameTimer.h"
#include "base/ScopedValue.h"
#include "control/camera/Camera.h"
#include "frontend/Stats.h"
#include "gameplay/GameEventList.h"
#include "gameplay/weapons/ExplosionList.h"
#include "gameplay/weapons/WeaponData.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "streaming/DataMode.h"
#include "streaming/modelinfo/BaseModelInfo.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/SimpleModelInfo.h"
#include "support/PedFixture.h"
#include "world/Pools.h"
#include "world/objects/Object.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr int kPistolModel = 274;
constexpr int kPistolPart = 282;

/// A pistol of 12 shots and a stubby shotgun, and people who carry them in an empty world.
class WeaponSlots : public test::PedFixture {
protected:
    WeaponSlots() {
        CWeaponDataEntry& pistol = tables.singlePlayer[static_cast<size_t>(WeaponType::Colt45)];
        pistol.clipSize = 12;
        pistol.reloadTime = 1000;
        pistol.firingInterval = 250;
        pistol.damage = 25;
        pistol.range = 30.0f;
        pistol.slot = kHandgunSlot;
        pistol.modelId = kPistolModel;
        pistol.secondPartModelId = kPistolPart;
        // Clears every flag, so the pistol does not inherit those of a fresh entry.
        pistol.flags = WeaponFlags::FromRaw(0);
        CWeaponDataEntry& stubby = tables.singlePlayer[static_cast<size_t>(WeaponType::StubbyShotgun)];
        // The stubby shotgun copies the whole pistol entry, so this must follow the pistol's
        // settings. Range and models are then changed, and clip, damage and timing stay the same.
        stubby = pistol;
        stubby.range = 20.0f;
        stubby.modelId = -1;
        stubby.secondPartModelId = -1;
        CWeaponData::Load(&tables);
        CFrameTimer::gameTime = 10'000;
        CFrameTimer::previousGameTime = 9'980;
        CGameEventList::Clear();
    }
    ~WeaponSlots() override {
        // Static, because the fixture's own tables member is destroyed once this body ends.
        static WeaponTables fresh;
        CWeaponData::Load(&fresh);
    }

    /// Moves the clock on by `ms` and steps the slot with no audio entity.
    static void Advance(CWeaponSlot& slot, uint32_t ms) {
        // The old time is saved before the clock moves, so the frame seen by Update is exactly
        // `ms` long.
        CFrameTimer::previousGameTime = CFrameTimer::gameTime;
        CFrameTimer::gameTime += ms;
        slot.Update(-1, nullptr);
    }

    WeaponTables tables;
};

} // namespace

TEST_F(WeaponSlots, InitCapsTheTotalAndFillsTheClip) {
    CWeaponSlot slot;
    slot.Init(WeaponType::Colt45, 150'000);
    EXPECT_EQ(slot.ammoTotal, 99'999);
    EXPECT_EQ(slot.ammoInClip, 12);
    // With no ammunition the clip is filled with what there is, which is 0, and Fire refuses.
    slot.Init(WeaponType::Colt45, 0);
    EXPECT_EQ(slot.ammoInClip, 0);
    EXPECT_FALSE(slot.Fire(AddPed(), nullptr));
}

TEST_F(WeaponSlots, TheLastShotOfAClipReloadsAlsoWithoutAnAudioEntity) {
    CPed* shooter = AddPed();
    CWeaponSlot slot;
    slot.Init(WeaponType::Colt45, 10);
    // One round left in the clip makes the next shot the last, while 9 more rounds remain in the
    // total.
    slot.ammoInClip = 1;
    ASSERT_TRUE(slot.Fire(shooter, nullptr));
    EXPECT_EQ(slot.state, WeaponState::Reloading);
    EXPECT_EQ(slot.ammoTotal, 9);
    EXPECT_FALSE(slot.Fire(shooter, nullptr));
    // The reload takes 1000 ms: after 999 it is still running, and the 2 ms that follow bring it
    // to 1001.
    Advance(slot, 999);
    EXPECT_EQ(slot.state, WeaponState::Reloading);
    Advance(slot, 2);
    EXPECT_EQ(slot.state, WeaponState::Ready);
    // The total includes the rounds in the clip, so a refill moves nothing out of it. With 9 left,
    // the clip gets 9 instead of its full 12.
    EXPECT_EQ(slot.ammoInClip, 9);
    EXPECT_EQ(slot.ammoTotal, 9);
    // The shot was reported.
    int event = -1;
    EXPECT_TRUE(CGameEventList::FirstOfKind(GameEventKind::ShotsFired, event));
}

TEST_F(WeaponSlots, ShootersWithAHugeStockNeverRunOut) {
    CPed* cop = AddPed({}, 0.0f, ePedType::Cop);
    CWeaponSlot slot;
    slot.Init(WeaponType::Colt45, 30'000);
    for (int shot = 0; shot < 3; ++shot) {
        ASSERT_TRUE(slot.Fire(cop, nullptr));
        // A step of 300 ms passes the firing interval of 250 before the next shot.
        Advance(slot, 300);
    }
    // Three shots take the clip from 12 to 9, but the total is not reduced.
    EXPECT_EQ(slot.ammoTotal, 30'000);
    EXPECT_EQ(slot.ammoInClip, 9);
}

TEST_F(WeaponSlots, ACameraShotWaitsUntilTheViewLooksThroughTheSight) {
    struct Case {
        eCamMode activeMode;
        bool fires;
    };
    // The player asks for a sight; the shot goes from the camera only once the view is a sighted one.
    const Case cases[] = {{eCamMode::FollowPed, false},         {eCamMode::AimTransition, false},
                          {eCamMode::MovingFirstPerson, false}, {eCamMode::MountedGun, true},
                          {eCamMode::RifleFirstPerson, true},   {eCamMode::MovingRifle, true}};
    CPlayerPed* player = GetCurrentPlayerInfo().ped = Place(new CPlayerPed, {});
    // The camera is global, so a copy of the active view is kept and put back after the last case.
    const CCameraView viewBefore = gCamera.ActiveView();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.activeMode));
        gCamera.ActiveView().mode = c.activeMode;
        gCamera.ActiveView().source = {0.0f, -5.0f, 1.0f};
        gCamera.ActiveView().front = {0.0f, 1.0f, 0.0f};
        // The same sighted mode is requested in every case, so the mode of the active view alone
        // decides whether the shot goes off.
        gCamera.RequestPlayerMode(eCamMode::MountedGun);
        // A new slot for each case starts with a clip of 12 and an unused timer, whatever the case
        // before did.
        CWeaponSlot slot;
        slot.Init(WeaponType::Colt45, 30);
        const uint32_t timerBefore = slot.timer;
        const bool fired = slot.Fire(player, nullptr);
        gCamera.ClearPlayerModeRequest();
        EXPECT_EQ(fired, c.fires);
        // A shot that goes off leaves 11 of 12 rounds and sets the timer to 10,000 + 250 = 10,250.
        EXPECT_EQ(slot.ammoInClip, c.fires ? 11 : 12);
        // A shot from the camera waits out the firing interval; a refused one leaves the slot as it was.
        EXPECT_EQ(slot.timer, c.fires ? CFrameTimer::gameTime + 250 : timerBefore);
    }
    gCamera.ActiveView() = viewBefore;
    // The player info is global too, so it must not keep pointing to a ped of this test's world.
    GetCurrentPlayerInfo().ped = nullptr;
}

TEST_F(WeaponSlots, ReleaseGivesBackBothModelReferences) {
    CModelInfoStore::AddWeaponModel(kPistolModel);
    CModelInfoStore::AddWeaponModel(kPistolPart);
    // The counts are compared with their values before the slot was filled, because a new model's
    // count need not be zero.
    const int16_t before = CModelInfoStore::Get(kPistolModel)->refCount;
    const int16_t partBefore = CModelInfoStore::Get(kPistolPart)->refCount;
    CWeaponSlot slot;
    // Unlike the plain Init used in the other tests, this one takes references on the models, and
    // Release has to give them back.
    slot.InitWithModels(WeaponType::Colt45, 20);
    EXPECT_EQ(CModelInfoStore::Get(kPistolPart)->refCount, partBefore + 1);
    slot.Release();
    EXPECT_EQ(CModelInfoStore::Get(kPistolModel)->refCount, before);
    EXPECT_EQ(CModelInfoStore::Get(kPistolPart)->refCount, partBefore);
    EXPECT_EQ(slot.type, WeaponType::Unarmed);
}

TEST_F(WeaponSlots, AGameFromTheSnapshotKeepsTheWeaponTablesItWasGiven) {
    {
        // The text file setting is switched off within this block and restored at its end. InitAll
        // must then leave the loaded table alone, which the clip size of 12 proves.
        const ScopedValue fromSnapshot(gDataMode.loadFromTextFiles, false);
        CWeaponSlot::InitAll();
    }
    EXPECT_EQ(CWeaponData::Get(WeaponType::Colt45).clipSize, 12);
}

// A ped placed without a heading looks along +y and the target stands on +x, so the blast has to
// turn 90 degrees and cannot simply follow the shooter's heading.
TEST_F(WeaponSlots, AComputerShootersBlastHitsATargetEastOfIt) {
    CPed* shooter = AddPed({});
    CPed* target = AddPed({6.0f, 0.0f, 0.0f});
    shooter->attack.target = target;
    CWeaponSlot slot;
    slot.Init(WeaponType::StubbyShotgun, 10);
    ASSERT_TRUE(slot.Fire(shooter, nullptr));
    int event = -1;
    ASSERT_TRUE(CGameEventList::FirstOfKind(GameEventKind::PedShot, event));
    EXPECT_EQ(CGameEventList::Get(event).entityHandle, CPools::GetPedHandle(target));
}

TEST_F(WeaponSlots, AShotBarrelBlowsUpOnceAfterATenthOfASecond) {
    CExplosionList::Init();
    // The box is 3 units high and stands on the ground, so a level shot from the shooter's hand
    // meets it.
    const int model =
        world.AddModel(sample::CollisionShape().AddBox({-0.4f, -0.4f, 0.0f}, {0.4f, 0.4f, 3.0f}), "barrel4");
    CObject* barrel = test::TestWorld::Place(new CObject(model, false), model, {0.0f, 6.0f, 0.0f});
    CPed* shooter = AddPed({});
    CWeaponSlot slot;
    slot.Init(WeaponType::Colt45, 10);
    // Both shots fall at the same game time, before the delayed blast is due. The second hits a
    // barrel that is already set to blow up and must not add another explosion.
    ASSERT_TRUE(slot.Fire(shooter, nullptr));
    ASSERT_TRUE(slot.Fire(shooter, nullptr));
    int found = 0;
    for (int index = 0; index < CExplosionList::kMaxExplosions; ++index) {
        const CExplosion& explosion = CExplosionList::Get(index);
        if (explosion.IsActive()) {
            ++found;
            EXPECT_EQ(explosion.kind, eExplosionType::BarrelBlast);
            // The clock still stands at 10,000, so the blast is due at 10,100.
            EXPECT_EQ(explosion.delayTime, CFrameTimer::gameTime + 100);
            EXPECT_EQ(explosion.victim.Get(), barrel);
        }
    }
    EXPECT_EQ(found, 1);
    // The barrel is thrown upwards by the shot itself, before the explosion has gone off.
    EXPECT_GT(barrel->moveSpeed.z, 0.5f);
    // The explosion list is static, so the waiting blast is removed before another test can see
    // it.
    CExplosionList::Init();
}

TEST_F(WeaponSlots, AStubbyBlastFansItsFivePelletsFourAndAHalfDegreesApart) {
    CPed* shooter = AddPed({});
    // Without automatic aiming the middle pellet follows the shooter's heading, so the bearings
    // below hold.
    shooter->pedFlags.Clear(PedFlag::AutoAims);
    std::vector<CPed*> marks;
    for (const float degrees : {9.0f, 4.5f, 0.0f, -4.5f, -9.0f}) {
        const float heading = degrees * 3.1415927f / 180.0f;
        // Positive degrees turn towards -x: 9 degrees at distance 12 gives x = -1.88 and y =
        // 11.85. Neighbours stand about 0.94 apart, well inside the range of 20.
        marks.push_back(AddPed({-std::sin(heading) * 12.0f, std::cos(heading) * 12.0f, 0.0f}));
    }
    CWeaponSlot slot;
    slot.Init(WeaponType::StubbyShotgun, 10);
    ASSERT_TRUE(slot.Fire(shooter, nullptr));
    // Each pellet strikes the one standing on its bearing.
    for (CPed* mark : marks) {
        // Looks through the event slots for a shot at this very ped, since a hit on a neighbour
        // does not count.
        bool shot = false;
        for (int index = 0; index < 64; ++index) {
            const CGameEvent& event = CGameEventList::Get(index);
            shot = shot || (event.kind == GameEventKind::PedShot && event.entityHandle == CPools::GetPedHandle(mark));
        }
        EXPECT_TRUE(shot) << mark->GetPosition().x;
    }
}

// Muzzle and target share x and y, so the rise of 11 is spread over a ground distance of 0. The
// pellets must then fly level and hit the ped 6 units ahead.
TEST_F(WeaponSlots, ABlastAtATargetStraightOverheadKeepsItsPelletsLevel) {
    const int model = world.AddModel(sample::CollisionShape().AddBox({-0.2f, -0.2f, -0.2f}, {0.2f, 0.2f, 0.2f}));
    CPed* shooter = AddPed({});
    CObject* overhead = test::TestWorld::Place(new CObject(model, false), model, {0.0f, 0.6f, 12.0f});
    shooter->attack.target = overhead; // No ground distance to it: no slope to aim by.
    CPed* ahead = AddPed({0.0f, 6.0f, 0.0f});
    CWeaponSlot slot;
    slot.Init(WeaponType::StubbyShotgun, 10);
    const CVector muzzle(0.0f, 0.6f, 1.0f); // In front of the shooter, at the chest of the one ahead.
    ASSERT_TRUE(slot.Fire(shooter, &muzzle));
    int event = -1;
    ASSERT_TRUE(CGameEventList::FirstOfKind(GameEventKind::PedShot, event));
    EXPECT_EQ(CGameEventList::Get(event).entityHandle, CPools::GetPedHandle(ahead));
}
