#include "support/CarFixture.h"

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

} // namespace
