/*
 * Checks how a car's shadow and another car's light pool weaken as the camera moves away. Each
 * case places the camera, stores one shape and reads it back from the first entry of the frame's
 * global list. Nothing is drawn here, so the list has to be emptied by hand before each case.
 */
#include "base/ScopedValue.h"
#include "control/camera/Camera.h"
#include "effects/TimeCycle.h"
#include "effects/marks/GroundShadows.h"
#include "effects/marks/GroundShadowsState.h"
#include "support/CarFixture.h"

#include <gtest/gtest.h>

namespace {

class VehicleShadow : public test::CarFixture {
protected:
    VehicleShadow() {
        // The full strength that the near cases expect.
        cycle.shadowStrength = 180;
        gTimeCycle = &cycle;
        CGroundShadows::Init();
        shadows::gShadows.frameCount = 0; // The frame's list empties only when it is drawn.
    }
    // Runs before the members are destroyed, so the global pointer has left this fixture's cycle
    // by the time the cycle goes.
    ~VehicleShadow() override {
        gTimeCycle = saved;
        CGroundShadows::Init();
        gCamera.m_renderPosition = savedEye;
    }

    CTimeCycle cycle;
    // Member initialisers run before the constructor's body, so these two keep the values from
    // before the fixture changed them.
    CTimeCycle* saved = gTimeCycle;
    CVector savedEye = gCamera.GetPosition();
};

} // namespace

TEST_F(VehicleShadow, ACarsShadowFadesFromThreeQuartersOfEighteenUnitsAndEndsThere) {
    CAutomobile* car = AddCar(EntityStatus::Abandoned, {0.0f, 0.0f, 0.0f});
    // Horizontal distance from the camera, and the strength worked out from 1 + (13.5 - d) / 4.5.
    const struct {
        float distance;
        int strength;
    } kCases[] = {{5.0f, 180}, {13.5f, 180}, {14.0f, 160}, {17.0f, 40}, {18.0f, 0}, {30.0f, 0}};
    for (const auto& row : kCases) {
        shadows::gShadows.frameCount = 0;
        // The camera is 30 units up, farther than the shadow's whole reach, so a distance that
        // counted height would leave every row without a shadow.
        gCamera.m_renderPosition = {row.distance, 0.0f, 30.0f};
        CGroundShadows::StoreVehicleShadow(*car, VehicleShadowKind::Car);
        // At no strength nothing is stored at all, rather than a shape with alpha 0.
        if (row.strength == 0) {
            EXPECT_EQ(shadows::gShadows.frameCount, 0) << row.distance;
            continue;
        }
        ASSERT_EQ(shadows::gShadows.frameCount, 1) << row.distance;
        const ShadowShape& shape = shadows::gShadows.frame[0].shape;
        EXPECT_NEAR(shape.colour.alpha, row.strength, 1.0f) << row.distance;
        EXPECT_EQ(shape.type, ShadowType::Dark);
        EXPECT_EQ(shape.depth, 4.5f);
        // The car faces north: the front runs along y and the side along x.
        EXPECT_NEAR(shape.front.x, 0.0f, 1e-4f);
        EXPECT_GT(shape.front.y, 1.0f);
        // Only the size is checked, so the side may point either way along x.
        EXPECT_GT(std::fabs(shape.side.x), 0.5f);
    }
    shadows::gShadows.frameCount = 0;
}

TEST_F(VehicleShadow, AnotherCarsLightPoolDimsFromTwentyAndAQuarterUnitsAndEndsAtTwentySeven) {
    CAutomobile* car = AddCar(EntityStatus::Abandoned, {0.0f, 0.0f, 0.0f});
    // The camera stands on the positive x side, so looking along negative x keeps the pool in
    // front of it. ScopedValue puts the old direction back, which the fixture's destructor does
    // not do.
    const ScopedValue lookingAtTheCar(gCamera.m_forward2D, CVector2D(-1.0f, 0.0f));
    // Red of a pool of 200 at a horizontal distance from the camera: 200 x (27 - d) / 9 from 20.25 units on.
    const struct {
        float distance;
        int red;
    } kCases[] = {{10.0f, 200}, {20.0f, 200}, {20.25f, 150}, {24.0f, 66}, {27.0f, -1}};
    for (const auto& row : kCases) {
        shadows::gShadows.frameCount = 0;
        gCamera.m_renderPosition = {row.distance, 0.0f, 30.0f};
        CGroundShadows::StoreCarLightPool(*car, {.position = {0.0f, 0.0f, 0.0f}, .colour = {200, 100, 0, 255}}, 5.0f);
        if (row.red < 0) {
            EXPECT_EQ(shadows::gShadows.frameCount, 0) << row.distance;
            continue;
        }
        ASSERT_EQ(shadows::gShadows.frameCount, 1) << row.distance;
        const ShadowShape& shape = shadows::gShadows.frame[0].shape;
        EXPECT_NEAR(shape.colour.red, row.red, 1.0f) << row.distance;
        EXPECT_EQ(shape.type, ShadowType::LightPool);
        // A pool dims through its colour, so its alpha is the same at every distance, unlike that
        // of a dark shadow.
        EXPECT_EQ(shape.colour.alpha, 128);
    }
    shadows::gShadows.frameCount = 0;
}
