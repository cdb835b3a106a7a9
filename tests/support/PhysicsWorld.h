#pragma once

#include "peds/Ped.h"
#include "support/TestWorld.h"
#include "vehicles/HandlingData.h"
#include "vehicles/WheeledVehicle.h"
#include "world/objects/Object.h"

#include <vector>

namespace test {

/// A car without wheels, engine or driver: it moves as the bare physics moves it.
struct BareCar : CWheeledVehicle {
    BareCar() : CWheeledVehicle(eVehicleType::Car, eVehicleCreationType::Random) { handling = &plainHandling; }

    void Fix() override {}
    void UpdateControl() override { CPhysical::UpdateControl(); }
    void BurstTyre(int piece, bool) override { burstTyres.push_back(piece); }

    static inline CHandlingData plainHandling;
    std::vector<int> burstTyres;
};

/// A ped without feet or a will of its own.
struct BarePed : CPed {
    BarePed() : CPed(ePedType::CivMale) {}

    void UpdateControl() override { CPhysical::UpdateControl(); }
    int CollideWithEntity(CEntity& other, CContactBuffer& contacts) override {
        return CPhysical::CollideWithEntity(other, contacts);
    }
};

/// A test world with bodies whose constants make for easy sums.
class PhysicsWorld : public TestWorld {
public:
    /// A cube of side 1 and 30 kg that falls, bounces and slides.
    CObject* AddCrate(const CVector& position, float heading = 0.0f);

    // Spheres of radius 0.5 without gravity, air resistance or elasticity. The turn mass equals the mass.
    CObject* AddBall(const CVector& position, float mass = 10.0f);
    BareCar* AddCar(const CVector& position, float mass = 1000.0f);
    BarePed* AddPed(const CVector& position, float mass = 70.0f);

    /// Puts the body to rest, as if it had lain still.
    static void Rest(CPhysical& body);

    const int ballModel = AddModel(sample::CollisionShape().AddSphere({}, 0.5f));
    const int crateModel = AddModel(CrateShape());

private:
    static sample::CollisionShape CrateShape();
};

} // namespace test
