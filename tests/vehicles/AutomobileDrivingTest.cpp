/*
 * Drives a car on its springs and wheels and checks how it settles, speeds up, corners, brakes and
 * turns back at the edge of the world. Most tests set the pad, let the world step and read the
 * car's motion. Where a rule depends on an exact speed or wheel state, the test writes that state
 * itself and then takes a few steps or calls the control method directly. The pad, the time step
 * and the handling data are shared with the car, so changing them takes effect on the next step.
 */
#include "base/FrameTimer.h"
#include "support/CarFixture.h"

#include <algorithm>
#include <set>

namespace {

using CarDriving = test::CarFixture;

constexpr int16_t kDown = CPadState::kButtonDown;

TEST_F(CarDriving, ADroppedCarSettlesOnItsSpringsAndThenRests) {
    CAutomobile* car = AddCar(EntityStatus::Abandoned, {0.0f, 0.0f, 0.6f});
    Step(300);

    // Radius 0.35, less the line's top at -0.02, plus the travel of 0.43 less its sag.
    EXPECT_NEAR(car->heightAboveRoad, 0.37f + 0.43f * (1.0f - 0.25f / 1.4f), 1e-4f);
    // With these numbers the ride height comes to 0.37 + 0.43 x 0.821, about 0.723.
    EXPECT_NEAR(car->GetPosition().z, car->heightAboveRoad, 0.02f);
    EXPECT_EQ(car->wheelsOnGround, 4);
    EXPECT_EQ(car->restCounter, 10);
    const CVector restingAt = car->GetPosition();
    Step(50);
    // Compared exactly: once the rest counter has reached 10, the car must not creep even by a
    // rounding error.
    EXPECT_EQ(car->GetPosition(), restingAt);
    EXPECT_EQ(car->health, CVehicle::kFullHealth);
}

TEST_F(CarDriving, FullThrottleGoesThroughEveryGearToTheTopSpeed) {
    CAutomobile* car = AddCar(EntityStatus::Player);
    pad.ButtonA = kDown;
    std::set<int> gears;
    float fastest = 0.0f;
    for (int frame = 0; frame < 2000; ++frame) {
        Step();
        // Put back to the origin each frame so that 2,000 frames at speed cannot carry the car
        // away. Speed and gear are left alone.
        car->matrix.position.x = car->matrix.position.y = 0.0f;
        gears.insert(car->currentGear);
        fastest = std::max(fastest, car->ForwardSpeed());
    }
    EXPECT_EQ(gears, std::set<int>({1, 2, 3, 4, 5}));
    EXPECT_GT(car->ForwardSpeed(), 0.9f * handling.gearBox.topSpeed);
    // The limiter cuts in only after the step that passes it.
    EXPECT_LE(fastest, handling.gearBox.maxVelocity + handling.gearBox.engineAcceleration);
}

TEST_F(CarDriving, ItCornersWithoutRollingAndTheBrakeStopsItStraightAndThenReverses) {
    // The second step length is that of 30 frames a second, so the handling has to hold at both
    // rates.
    for (const float step : {1.0f, 50.0f / 30.0f}) {
        SCOPED_TRACE(step);
        CFrameTimer::timeStep = step;
        CAutomobile* car = AddCar(EntityStatus::Player);
        pad = {.ButtonA = kDown};
        ASSERT_TRUE(StepUntil([car] { return car->ForwardSpeed() > 0.28f; }, 200));

        // Assigning a whole new pad also lets go of the throttle, so the car coasts through the
        // turn. Full left takes it from facing +y to facing -x.
        pad = {.LeftStickX = -128};
        ASSERT_TRUE(StepUntil([car] { return car->GetForward().x < -0.95f; }, 150));
        EXPECT_GT(car->GetUp().z, 0.95f);
        pad = {.ButtonA = kDown};
        Step(60);

        // Read after the car has driven straight for 60 steps, so that what is left of the turn is
        // not blamed on the brake.
        const float heading = car->GetHeading();
        pad = {.ButtonX = kDown};
        ASSERT_TRUE(StepUntil([car] { return car->ForwardSpeed() < 0.01f; }, 200));
        EXPECT_NEAR(car->GetHeading(), heading, 0.1f);
        // The same button is still held: once the car has stopped, it stands for reverse.
        Step(60);
        EXPECT_LT(car->ForwardSpeed(), -0.05f);
        EXPECT_EQ(car->currentGear, CGearBox::kReverseGear);
        // The next pass puts its car in the same place, which has to be free again.
        CWorldGrid::DestroyEntity(car);
    }
}

TEST_F(CarDriving, TheHandbrakeLocksOnlyTheRearWheels) {
    CAutomobile* car = AddCar(EntityStatus::Player);
    Step(10);
    car->moveSpeed = {0.0f, 0.3f, 0.0f};
    pad.RightShoulder1 = kDown;
    Step(5);
    // The wheels are stored left side first, front before rear, so the rear ones are the second
    // and the fourth.
    EXPECT_EQ(car->wheelState,
              (std::array{eWheelState::Rolling, eWheelState::Locked, eWheelState::Rolling, eWheelState::Locked}));
}

TEST_F(CarDriving, APedalAgainstTheMotionBrakesAndBothAtAStandstillBurnRubber) {
    // At a standstill the outcome turns on how hard the brake is pressed. At 102 it is merely
    // taken off the throttle, (255 - 102) / 255 = 0.6, while at 153 both pedals count in full, 1.0
    // and 153 / 255 = 0.6, and the tyres burn.
    constexpr struct {
        float speed;
        int16_t accelerate, brake;
        float gas, brakePedal;
        bool burnout;
    } kCases[] = {{0.2f, 255, 0, 1.0f, 0.0f, false},   {0.2f, 0, 255, 0.0f, 1.0f, false},
                  {-0.2f, 255, 0, 0.0f, 1.0f, false},  {-0.2f, 0, 255, -1.0f, 0.0f, false},
                  {0.0f, 255, 102, 0.6f, 0.0f, false}, {0.0f, 255, 153, 1.0f, 0.6f, true}};
    CAutomobile* car = AddCar(EntityStatus::Player);
    for (const auto& c : kCases) {
        car->moveSpeed.y = c.speed;
        pad = {.ButtonX = c.brake, .ButtonA = c.accelerate};
        car->ProcessPlayerControls(0);
        EXPECT_FLOAT_EQ(car->gasPedal, c.gas);
        EXPECT_FLOAT_EQ(car->brakePedal, c.brakePedal);
        EXPECT_EQ(car->burnoutInput, c.burnout);
    }
}

TEST_F(CarDriving, WheelsInTheAirKeepTheirSpinUntilTheirAxleTouchesAgain) {
    CAutomobile* car = AddCar(EntityStatus::Player, {0.0f, 0.0f, 50.0f});
    car->wheelSpinRate = {0.5f, 0.5f, 0.5f, 0.5f};
    car->wheelRotation = {};
    pad.ButtonA = kDown;
    Step(5);
    ASSERT_GT(car->GetPosition().z, 45.0f) << "still falling";
    EXPECT_EQ(car->wheelSpinRate, (CAutomobile::PerWheel<float>{0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(car->wheelRotation, (CAutomobile::PerWheel<float>{}));

    // With one front wheel down lately, the other front wheel spins freely under the throttle; the rear axle,
    // wholly in the air, is left alone.
    car->wheelContactTimer[CarWheel::FrontLeft] = 2.0f;
    Step();
    // A front wheel without drive keeps 95 per cent of its spin, 0.475, while a driven one is
    // moved by -0.1 to 0.4.
    const float driven = handling.gearBox.driveType == eDriveType::Rear ? 0.5f * 0.95f : 0.5f - 0.1f;
    EXPECT_FLOAT_EQ(car->wheelSpinRate[CarWheel::FrontRight], driven);
    EXPECT_FLOAT_EQ(car->wheelSpinRate[CarWheel::RearLeft], 0.5f);
    EXPECT_FLOAT_EQ(car->wheelSpinRate[CarWheel::RearRight], 0.5f);
}

TEST_F(CarDriving, TheEdgeOfTheWorldTurnsItBack) {
    // Just inside the edge region and high up, so that the ground plays no part. The sideways
    // speed and the heading both have to be mirrored.
    CAutomobile* car = AddCar(EntityStatus::Abandoned, {1951.0f, 0.0f, 50.0f});
    car->SetHeading(-1.0f);
    car->moveSpeed = {0.5f, 0.0f, 0.0f};
    Step();
    EXPECT_LT(car->moveSpeed.x, -0.4f);
    EXPECT_NEAR(car->GetHeading(), 1.0f, 1e-3f);
}

} // namespace
