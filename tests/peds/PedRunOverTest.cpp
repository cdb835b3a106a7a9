#include "support/CarFixture.h"
#include "world/collision/CollisionModel.h"

namespace {

class PedRunOver : public test::CarFixture {
protected:
    /// How much a car coming up from behind at 0.2 along +y loses by hitting a ped with that impulse.
    float SpeedLostByHitting(float impulse, CPed*& ped) {
        CAutomobile* car = AddCar(EntityStatus::Abandoned, {next, -4.0f, 0.0f});
        ped = AddPed({next, 0.0f, 0.0f});
        next += 20.0f;
        car->moveSpeed = {0.0f, 0.2f, 0.0f};
        ped->KillPedWithCar(car, impulse);
        return 0.2f - car->moveSpeed.y;
    }

    float next = 0.0f;
};

TEST_F(PedRunOver, AFirmBlowFellsAndAHardOneStrikesWithMoreRecoil) {
    CPed* brushed = nullptr;
    CPed* felled = nullptr;
    CPed* struck = nullptr;
    EXPECT_EQ(SpeedLostByHitting(2.0f, brushed), 0.0f);
    EXPECT_TRUE(brushed->IsAliveAndActive());
    EXPECT_EQ(brushed->speech.pendingSpeech, SpeechPhrase::None);

    const float knockLoss = SpeedLostByHitting(8.0f, felled);
    EXPECT_EQ(felled->state, ePedState::KnockedDown);
    EXPECT_EQ(felled->speech.pendingSpeech, SpeechPhrase::Hit);
    const float strikeLoss = SpeedLostByHitting(15.0f, struck);
    EXPECT_FALSE(struck->pedFlags.Test(PedFlag::OnGround));
    EXPECT_EQ(struck->speech.pendingSpeech, SpeechPhrase::Death); // It was killed.
    // The push is 60 for a blow that fells, 100 for one that kills, scaled alike by the car's mass.
    ASSERT_GT(knockLoss, 0.0f);
    EXPECT_NEAR(strikeLoss / knockLoss, 100.0f / 60.0f, 1e-3f);
}

TEST_F(PedRunOver, APedThrownOntoTheBonnetIsLiftedHalfwayToTheFrontTopAndThrownUpByTheRest) {
    // One hit in four at the front throws the ped onto the bonnet instead of running it over.
    for (int attempt = 0; attempt < 32; ++attempt) {
        CAutomobile* car = AddCar(EntityStatus::Abandoned, {next, -4.0f, 0.0f});
        CPed* ped = AddPed({next, 0.0f, 0.0f});
        next += 20.0f;
        car->moveSpeed = {0.0f, 0.2f, 0.0f};
        const CBox3D& box = car->GetColModel().boundingBox;
        const float frontTop = car->matrix.TransformPoint({0.0f, box.max.y, box.max.z}).z;
        const float before = ped->GetPosition().z;
        ASSERT_LT(before, frontTop);
        ped->KillPedWithCar(car, 15.0f);
        if (!ped->pedFlags.Test(PedFlag::KnockedIntoAir)) {
            continue;
        }
        // The car stands level, and still the ped is lifted.
        EXPECT_NEAR(ped->GetPosition().z, (before + frontTop) / 2.0f, 1e-4f);
        // The upward throw is 1.5 to 2.01 times the car's speed over the part of the front still above the ped.
        const float perStrength = 0.2f * (frontTop - ped->GetPosition().z) / box.Size().z;
        EXPECT_GE(ped->moveSpeed.z, 1.5f * perStrength - 1e-5f);
        EXPECT_LE(ped->moveSpeed.z, 2.01f * perStrength + 1e-5f);
        return;
    }
    FAIL() << "no front hit threw the ped onto the bonnet";
}

TEST_F(PedRunOver, APedRunOverByTheFrontIsStruckInTheBodyAndMayBeSpunRound) {
    // A blow to the body spins or tumbles the ped one time in two; only one to the head always lets it skid.
    int runOver = 0;
    int turned = 0;
    for (int attempt = 0; attempt < 32; ++attempt) {
        CAutomobile* car = AddCar(EntityStatus::Abandoned, {next, -4.0f, 0.0f});
        CPed* ped = AddPed({next, 0.0f, 0.0f});
        next += 20.0f;
        car->moveSpeed = {0.0f, 0.2f, 0.0f};
        ped->KillPedWithCar(car, 15.0f);
        if (ped->pedFlags.Test(PedFlag::KnockedIntoAir)) {
            continue; // Thrown onto the bonnet instead.
        }
        ++runOver;
        EXPECT_EQ(ped->state, ePedState::Dying);
        for (const AnimId anim :
             {AnimId::KoSpinLeft, AnimId::KoSpinRight, AnimId::KoTumbleLeft, AnimId::KoTumbleRight}) {
            turned += ped->FindAnim(anim) != nullptr ? 1 : 0;
        }
    }
    ASSERT_GT(runOver, 8);
    EXPECT_GT(turned, 0);
    EXPECT_LT(turned, runOver);
}

} // namespace
