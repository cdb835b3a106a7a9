/*
 * Checks how a ped rides on a carrier, here a car: AttachToEntity ties it on and returns the
 * carrier, or null when it refuses, UpdateAttachedPosition moves and turns it along, and
 * DetachFromEntity lets it go. Attaching takes over the ped's state, heading and weapon, so much
 * of the checking is about what is given back and when. The player is treated differently from
 * other peds: he turns without a limit, and he is restored by himself when the carrier disappears,
 * while a gunner stays marked as attached until it is detached.
 */
#include "base/MathUtil.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "render/scene/SceneElement.h"
#include "streaming/modelinfo/FixedModels.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/SimpleModelInfo.h"
#include "support/CarFixture.h"
#include "support/ModelFixture.h"
#include "support/VectorMatchers.h"
#include "world/WorldGrid.h"

namespace {

class PedAttach : public test::CarFixture {
protected:
    PedAttach() {
        GetCurrentPlayerInfo().Reset();
        car = AddCar(EntityStatus::Abandoned);
    }

    CAutomobile* car = nullptr;
    // In the carrier's own axes: 2 behind its centre and 1.5 above it. TransformPoint on the car's
    // matrix gives the matching place in the world.
    const CVector offset{0.0f, -2.0f, 1.5f};
};

TEST_F(PedAttach, AGunnerRidesOnItsCarrierAndTurnsOnlyWithinItsLimit) {
    CPed* gunner = AddPed({5.0f, 0.0f, 0.0f});
    gunner->heading = 0.0f;
    ASSERT_EQ(gunner->AttachToEntity(car, offset, PedAttachSide::Back, WeaponType::Uzi, kPi / 4.0f), car);
    EXPECT_EQ(gunner->state, ePedState::AimGun); // It takes up its gun at once.
    EXPECT_EQ(gunner->lastCollider.Get(), car);

    car->SetPosition({10.0f, 20.0f, car->GetPosition().z});
    car->SetHeading(DegToRad(90.0f));
    gunner->UpdateAttachedPosition();
    // Facing the carrier's front is farther than 45 degrees from its rear: held at the limit.
    EXPECT_NEAR(std::abs(WrapRadiansClamped(gunner->heading - (DegToRad(90.0f) + kPi))), kPi / 4.0f, 1e-4f);
    EXPECT_THAT(gunner->GetPosition(), test::IsNear(car->matrix.TransformPoint(offset), 1e-4f));
    // The heading alone is not enough: the matrix has to be rebuilt from the clamped value as
    // well.
    EXPECT_NEAR(gunner->matrix.forward.Heading(), gunner->heading, 1e-4f);

    // 0.3 off the rear is less than the limit of about 0.785, so this heading has to come through
    // unchanged.
    gunner->heading = DegToRad(90.0f) + kPi + 0.3f;
    gunner->UpdateAttachedPosition();
    EXPECT_NEAR(WrapRadiansClamped(gunner->heading - (DegToRad(90.0f) + kPi + 0.3f)), 0.0f, 1e-4f) << "within";
}

TEST_F(PedAttach, ACarrierStandingOnItsNoseCountsAsFacingNorth) {
    car->matrix.right = {1.0f, 0.0f, 0.0f};
    // Forward points straight up and has no horizontal part to take a heading from. The minus zero
    // is deliberate input: atan2 of two zeros gives half a turn when its second argument is
    // negative zero, which would mean south instead of north.
    car->matrix.forward = {0.0f, -0.0f, 1.0f};
    car->matrix.up = {0.0f, -1.0f, 0.0f};
    CPed* gunner = AddPed({5.0f, 0.0f, 0.0f});
    gunner->heading = 0.05f;
    ASSERT_EQ(gunner->AttachToEntity(car, offset, PedAttachSide::Front, WeaponType::Uzi, 0.1f), car);
    EXPECT_NEAR(gunner->heading, 0.05f, 1e-6f);
    // With the carrier counted as north, the front is at 0 and the limits are -0.1 and 0.1. The
    // 0.05 above was kept, while -0.3 is pulled back to -0.1.
    gunner->heading = -0.3f;
    gunner->UpdateAttachedPosition();
    EXPECT_NEAR(gunner->heading, -0.1f, 1e-6f);
}

TEST_F(PedAttach, ThePlayerTurnsFreely) {
    CPlayerPed* player = GetCurrentPlayerInfo().ped = Place(new CPlayerPed, {5.0f, 0.0f, 0.0f});
    player->heading = 2.5f;
    ASSERT_EQ(player->AttachToEntity(car, offset, PedAttachSide::Front, WeaponType::Uzi, 0.1f), car);
    // 2.5 is far outside the limit of 0.1 that was passed, so an unchanged heading shows that the
    // limit is not applied to the player.
    EXPECT_NEAR(player->heading, 2.5f, 1e-4f);
    EXPECT_EQ(player->state, ePedState::ScopeAim);
    EXPECT_FALSE(player->IsCollidable());
}

TEST_F(PedAttach, IsRefusedInAVehicleOrForAWeaponWithoutASlot) {
    CPed* ped = AddPed({5.0f, 0.0f, 0.0f});
    EXPECT_EQ(ped->AttachToEntity(nullptr, offset, PedAttachSide::Front, WeaponType::Uzi, 1.0f), nullptr);
    EXPECT_EQ(ped->AttachToEntity(car, offset, PedAttachSide::Front, WeaponType::None, 1.0f), nullptr);
    ped->inVehicle = true;
    EXPECT_EQ(ped->AttachToEntity(car, offset, PedAttachSide::Front, WeaponType::Uzi, 1.0f), nullptr);
    ped->inVehicle = false;
    // The refusals must not leave a half-made attachment behind.
    EXPECT_FALSE(ped->attachment.entity);

    // Detaching a ped that is not attached leaves its weapon alone.
    ped->weapons.slots[0] = {};
    ped->weapons.slots[0].type = WeaponType::BaseballBat;
    ped->DetachFromEntity();
    EXPECT_EQ(ped->weapons.slots[0].type, WeaponType::BaseballBat);
}

TEST_F(PedAttach, LettingGoTakesOnlyTheAttachWeaponsModelOutOfTheHand) {
    SceneElement* phone = test::NewElement();
    phone->modelIndex = FixedModel::MobilePhone; // As streaming marks it.
    CModelInfoStore::AddWeaponModel(FixedModel::MobilePhone)->SetLodElement(0, phone);
    CPed* gunner = AddPed({5.0f, 0.0f, 0.0f});
    ASSERT_EQ(gunner->AttachToEntity(car, offset, PedAttachSide::Back, WeaponType::Uzi, 1.0f), car);
    // Puts something other than the ride's Uzi into the hand. Detaching takes the Uzi away,
    // leaving the ped unarmed, but must compare models before it empties the hand.
    gunner->AttachWeaponModel(FixedModel::MobilePhone);
    ASSERT_EQ(gunner->weapons.handModel, FixedModel::MobilePhone);

    gunner->DetachFromEntity();
    EXPECT_EQ(gunner->CurrentWeapon().type, WeaponType::Unarmed);
    EXPECT_EQ(gunner->weapons.handModel, FixedModel::MobilePhone);
}

TEST_F(PedAttach, WhenTheCarrierIsDeletedThePlayerGetsHisWeaponsAndHisFeetBackButAGunnerKeepsItsGun) {
    CPlayerPed* player = GetCurrentPlayerInfo().ped = Place(new CPlayerPed, {5.0f, 0.0f, 0.0f});
    CPed* gunner = AddPed({-5.0f, 0.0f, 0.0f});
    ASSERT_EQ(gunner->AttachToEntity(car, offset, PedAttachSide::Back, WeaponType::Uzi, 1.0f), car);
    const int gunnerSlot = gunner->weapons.currentSlot;
    player->state = ePedState::Idle;
    const int slot = CPed::GetWeaponSlot(WeaponType::Uzi);
    ASSERT_GE(slot, 0);
    // The player already owns something in the very slot that the Uzi will use, so its type and
    // ammunition have to be saved on attaching or they would be lost.
    player->weapons.currentSlot = slot;
    CWeaponSlot& held = player->weapons.slots[slot];
    held.type = WeaponType::BaseballBat;
    // Too large for 16 bits, whose highest value is 65,535; a cut copy would come back as 54,464.
    held.ammoTotal = 120'000;

    ASSERT_EQ(player->AttachToEntity(car, offset, PedAttachSide::Front, WeaponType::Uzi, 1.0f), car);
    EXPECT_EQ(player->attachment.savedAmmo, 120'000) << "not cut to 16 bits";
    // What the weapon code gives him for the ride.
    held.type = WeaponType::Uzi;
    held.ammoTotal = 30'000;
    Step(2);

    CWorldGrid::DestroyEntity(car);
    car = nullptr;
    Step(2);
    EXPECT_FALSE(player->attachment.entity);
    EXPECT_FALSE(player->attachment.attached);
    EXPECT_NE(player->state, ePedState::ScopeAim);
    EXPECT_TRUE(player->IsCollidable());
    EXPECT_EQ(held.type, WeaponType::BaseballBat);
    EXPECT_EQ(held.ammoTotal, 120'000);
    EXPECT_EQ(player->weapons.stored, WeaponType::None);
    EXPECT_EQ(player->attachment.savedWeapon, WeaponType::None);

    // Nothing of the gunner's is undone until it is detached.
    EXPECT_FALSE(gunner->attachment.entity);
    // The link to the car is empty while the mark stays set. That pair tells a gunner whose
    // carrier has gone from one that was never attached.
    EXPECT_TRUE(gunner->attachment.attached);
    EXPECT_EQ(gunner->weapons.currentSlot, gunnerSlot);
    EXPECT_EQ(gunner->CurrentWeapon().type, WeaponType::Uzi);
    EXPECT_NE(gunner->weapons.stored, WeaponType::None);
    EXPECT_NE(gunner->state, ePedState::Jump);
}

TEST_F(PedAttach, ADyingGunnerIsThrownBackAndUpAndADeadOneOnlyLetsGo) {
    CPed* dying = AddPed({5.0f, 0.0f, 0.0f});
    CPed* dead = AddPed({-5.0f, 0.0f, 0.0f});
    for (CPed* ped : {dying, dead}) {
        ASSERT_EQ(ped->AttachToEntity(car, offset, PedAttachSide::Back, WeaponType::Uzi, 1.0f), car);
        // Cleared after attaching, so any speed seen later comes from letting go.
        ped->moveSpeed = {};
    }
    dying->state = ePedState::Dying;
    dead->state = ePedState::Dead;
    for (CPed* ped : {dying, dead}) {
        ped->DetachFromEntity();
        EXPECT_FALSE(ped->attachment.entity);
    }
    // The car faces +y: the push is towards -y and upwards.
    EXPECT_LT(dying->moveSpeed.y, 0.0f);
    EXPECT_GT(dying->moveSpeed.z, 0.0f);
    EXPECT_EQ(dying->lastCollider.Get(), car);
    EXPECT_THAT(dead->moveSpeed, test::IsNear({}, 1e-6f));
}

} // namespace
