#pragma once

#include "peds/Ped.h"
#include "support/SceneFixture.h"
#include "support/TempBundle.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace test {

/// Level ground at height 0, with the sample's figure, its pedestrian tables and the animations of the file "ped".
/// The player, the street officer, the medic, the fireman and the default civilian have models.
class PedFixture : public testing::Test {
protected:
    PedFixture();
    ~PedFixture() override;

    /// Puts a ped that has its model into the world, with its feet at the point.
    template <class Ped>
    static Ped* Place(Ped* ped, const CVector& feet, float heading = 0.0f) {
        ped->SetPosition(feet + CVector(0.0f, 0.0f, kPedFeetOffset));
        ped->SetHeading(heading);
        ped->heading = heading;
        ped->targetHeading = heading;
        CWorldGrid::AddEntity(ped);
        ped->UpdateRenderFrame();
        ped->UpdateBoneMatrices();
        return ped;
    }

    /// A ped of no kind and in no state: it does only what the test tells it.
    static CPed* AddPed(const CVector& feet = {}, float heading = 0.0f, ePedType type = ePedType::CivMale);

    /// Frames of 20 ms in which every ped counts as drawn.
    static void Step(int frames = 1);

    /// Steps until the condition holds; false when it does not within that many frames.
    template <class Condition>
    static bool StepUntil(Condition condition, int maxFrames = 500) {
        for (int frame = 0; frame < maxFrames && !condition(); ++frame) {
            Step();
        }
        return condition();
    }

    TempBundle bundle;
    TextureStoreScope textures;
    TestWorld world;
};

} // namespace test
