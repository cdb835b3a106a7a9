/*
 * Runs peds through the attractor registry: they join an attractor made from a model effect,
 * register their arrival, get a place in the queue and leave again. The registry creates an
 * attractor for the first ped it accepts and deletes it when the last one leaves, so the tests
 * check both the peds' objectives and the registry's lists. Cash machines, pizza stands, rain
 * shelters and vans each add a rule of their own. Registry, clock and weather are shared state,
 * which is why tests empty or restore what they change.
 */
#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "effects/sky/WeatherCycle.h"
#include "peds/attractors/PedAttractorKinds.h"
#include "peds/attractors/PedAttractorRegistry.h"
#include "peds/population/PedPopulation.h"
#include "support/CarFixture.h"

#include <cmath>
#include <vector>

namespace {

using enum ePedObjective;

CModelEffect MakeEffect(eAttractorType kind, const CVector& position, const CVector& queue, const CVector& use) {
    CModelEffect effect;
    effect.position = {position.x, position.y, position.z, 1.0f};
    effect.type = ModelEffectType::PedAttractor;
    effect.attractor = {.queueDirection = queue, .useDirection = use, .kind = static_cast<uint8_t>(kind)};
    return effect;
}

class AttractorQueues : public test::CarFixture {
protected:
    // Runs before the base fixture is torn down. The weather values are static and would otherwise
    // carry the rain of the shelter test into later tests.
    ~AttractorQueues() override {
        for (CPed* ped : peds) {
            delete ped;
        }
        CWeatherCycle::rain = 0.0f;
        CWeatherCycle::wetFogAmount = 0.0f;
    }

    // The fixture deletes each ped added here, so a test must not delete one itself.
    CPed* Add(const CVector& feet) {
        CPed* ped = AddPed(feet);
        peds.push_back(ped);
        return ped;
    }

    CPedAttractorRegistry& registry = CPedAttractorRegistry::Instance();
    /// A machine at the origin whose users face -x; its queue runs back along -y.
    CModelEffect machine = MakeEffect(eAttractorType::CashMachine, {}, {0.0f, 1.0f, 0.0f}, {-1.0f, 0.0f, 0.0f});
    // Left as constructed, it has to act as an identity transform: the tests read the effects'
    // local positions as world positions.
    CMatrix placement;
    std::vector<CPed*> peds;
};

// Follows one queue from the first arrival to the last departure. Joining only makes a ped walk to
// the attractor; it takes a place in line when its arrival is registered.
TEST_F(AttractorQueues, ThreePedsQueueAtACashMachineOneUnitApartAndMoveUpWhenTheFirstLeaves) {
    CPed* first = Add({3.0f, 0.0f, 0.0f});
    CPed* second = Add({3.0f, 1.0f, 0.0f});
    CPed* third = Add({3.0f, -1.0f, 0.0f});
    CPedAttractor* attractor = registry.AddPedToAttractor(first, machine, placement);
    ASSERT_NE(attractor, nullptr);
    EXPECT_EQ(registry.AddPedToAttractor(second, machine, placement), attractor);
    EXPECT_EQ(second->queueIndex, 0) << "while nobody stands in line, all walk to the machine";

    // Each arrival sends those still walking to the new end of the queue.
    EXPECT_TRUE(registry.RegisterPedArrival(first, attractor));
    // The first ped now holds place 0, so the second, still walking, is redirected from 0 to 1.
    EXPECT_EQ(second->queueIndex, 1);
    EXPECT_TRUE(registry.RegisterPedArrival(second, attractor));
    EXPECT_EQ(registry.AddPedToAttractor(third, machine, placement), attractor);
    EXPECT_TRUE(registry.RegisterPedArrival(third, attractor));
    EXPECT_FALSE(registry.RegisterPedArrival(first, attractor)) << "already in the queue";

    EXPECT_EQ(first->objective.current, UseCashMachine);
    EXPECT_NEAR(first->objective.point.x, 0.0f, 1e-5f);
    EXPECT_NEAR(first->objective.point.y, 0.0f, 1e-5f);
    EXPECT_NEAR(first->objective.heading, kHalfPi, 1e-5f) << "facing the machine, along -x";
    // Places behind the head are only checked to within 0.1, while the head must stand on the
    // effect's position almost exactly.
    EXPECT_NEAR(second->objective.point.y, -1.0f, 0.1f);
    EXPECT_NEAR(second->objective.point.x, 0.0f, 0.1f);
    EXPECT_NEAR(third->objective.point.y, -2.0f, 0.1f);
    EXPECT_EQ(third->queueIndex, 2);
    EXPECT_TRUE(registry.IsPedAtQueueHead(first, attractor));

    // Ten seconds on, the walk timers (30 s) still run; moving up a place gives each a fresh step-up time (3 s).
    const uint32_t savedTime = CFrameTimer::gameTime;
    // A 30 s timer with 20000 ms left has run for 10 s. Timers that merely went on running would
    // still end 20000 ms ahead, so the 3000 expected below proves that they were set anew.
    CFrameTimer::gameTime = first->objective.endTime - 20000;
    const uint16_t cashBefore = first->cash;
    // Leaving from the head of the queue pays the ped and moves the others up within this one
    // call. The amount varies, so only its step of 20 and its range of 20 to 1000 are checked.
    ASSERT_TRUE(registry.DeregisterPed(first, attractor));
    EXPECT_EQ(second->objective.endTime, CFrameTimer::gameTime + 3000);
    EXPECT_EQ(third->objective.endTime, CFrameTimer::gameTime + 3000);
    // The clock is static, so it is put back, but only after the end times have been compared with
    // the shifted time.
    CFrameTimer::gameTime = savedTime;
    const int gained = first->cash - cashBefore;
    EXPECT_EQ(gained % 20, 0);
    EXPECT_GE(gained, 20);
    EXPECT_LE(gained, 1000);
    EXPECT_EQ(first->attractor, nullptr);
    EXPECT_TRUE(first->pedFlags.Test(PedFlag::LeftAttractor));

    EXPECT_NEAR(second->objective.point.y, 0.0f, 1e-5f) << "moved up to the machine itself";
    EXPECT_EQ(second->queueIndex, 0);
    EXPECT_NEAR(third->objective.point.y, -1.0f, 0.1f);
    EXPECT_EQ(third->queueIndex, 1);
    EXPECT_TRUE(registry.IsPedAtQueueHead(second, attractor));

    registry.DeregisterPed(second, attractor);
    // The attractor goes with its last ped, so the pointer must not be used after this call.
    registry.DeregisterPed(third, attractor);
    EXPECT_TRUE(registry.Attractors(eAttractorType::CashMachine).empty()) << "deleted with the last ped";
}

TEST_F(AttractorQueues, AFullAttractorOrTheWrongSideGivesTheRegistryNoPed) {
    // Users face -x and therefore come from the +x side; a ped at x = -3 is behind the machine.
    CPed* behind = Add({-3.0f, 0.0f, 0.0f});
    EXPECT_EQ(registry.AddPedToAttractor(behind, machine, placement), nullptr);
    EXPECT_TRUE(registry.Attractors(eAttractorType::CashMachine).empty()) << "nothing made for a refused ped";

    CPedAttractor* attractor = nullptr;
    // None of the five registers an arrival, so peds still on their way must count towards the
    // limit too.
    for (int i = 0; i < 5; ++i) {
        attractor = registry.AddPedToAttractor(Add({3.0f, 0.2f * static_cast<float>(i), 0.0f}), machine, placement);
        ASSERT_NE(attractor, nullptr);
    }
    EXPECT_FALSE(registry.HasFreeSlot(machine));
    CPed* sixth = Add({4.0f, 0.0f, 0.0f});
    EXPECT_EQ(registry.AddPedToAttractor(sixth, machine, placement), nullptr)
        << "a ped that the attractor refused must not be told that it joined";
    EXPECT_EQ(sixth->attractor, nullptr);
    EXPECT_FALSE(registry.HasPed(sixth));
    // The list also holds refused peds such as the sixth, whose attractor is null, so the call has
    // to cope with a ped that never joined.
    for (CPed* ped : peds) {
        registry.DeregisterPed(ped, ped->attractor);
    }
    EXPECT_TRUE(registry.Attractors(eAttractorType::CashMachine).empty());
}

// A use costs 10, or whatever the ped has if that is less: 25 becomes 15 and 7 becomes 0. Cash is
// unsigned, so a plain subtraction from 7 would wrap round to a huge sum.
TEST_F(AttractorQueues, UseEffectsChangeCashByKind) {
    struct Case {
        uint16_t before;
        uint16_t after;
    };
    for (const Case& row : {Case{7, 0}, Case{25, 15}, Case{10, 0}, Case{11, 1}}) {
        // Built directly, without the registry, to test the effect alone. It is given the address
        // of the fixture's machine, which outlives it.
        CPedPizzaAttractor stand(&machine, placement);
        CPed* ped = Add({});
        ped->cash = row.before;
        stand.ApplyUseEffect(*ped);
        EXPECT_EQ(ped->cash, row.after) << row.before;
    }
}

TEST_F(AttractorQueues, ShelteringPedsLeaveWhenBothKindsOfRainAreBelowTheLimit) {
    const CModelEffect shelter =
        MakeEffect(eAttractorType::Shelter, {0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
    CWeatherCycle::rain = 0.6f;
    std::vector<CPed*> sheltering;
    for (int i = 0; i < 5; ++i) {
        CPed* ped = Add({static_cast<float>(i) - 2.0f, 6.0f, 0.0f});
        CPedAttractor* attractor = registry.AddPedToAttractor(ped, shelter, placement);
        ASSERT_NE(attractor, nullptr);
        registry.RegisterPedArrival(ped, attractor);
        EXPECT_TRUE(registry.IsPedAtQueueHead(ped, attractor)) << "everybody under the roof is served";
        // Set by hand in place of the walk to the shelter, so that RunAttractorObjective below
        // goes straight to the decision to stay or leave.
        ped->SetObjective(WaitInShelter);
        sheltering.push_back(ped);
    }
    // Compares each pair of the five places once; a unit between them keeps sheltering peds from
    // standing inside one another.
    for (size_t i = 0; i < sheltering.size(); ++i) {
        for (size_t j = i + 1; j < sheltering.size(); ++j) {
            EXPECT_GE(Distance2D(CPedShelterAttractor::GetShelterOffset(static_cast<int>(i)),
                                 CPedShelterAttractor::GetShelterOffset(static_cast<int>(j))),
                      1.0f);
        }
    }

    // Rain alone is now low enough to leave, but fog at 0.3 is not; at 0.1 for both, the peds go.
    // One value above the limit is enough to keep them.
    CWeatherCycle::rain = 0.1f;
    CWeatherCycle::wetFogAmount = 0.3f;
    sheltering[0]->RunAttractorObjective();
    EXPECT_NE(sheltering[0]->attractor, nullptr) << "the wet fog still counts";

    CWeatherCycle::wetFogAmount = 0.1f;
    for (CPed* ped : sheltering) {
        ped->RunAttractorObjective();
        EXPECT_EQ(ped->attractor, nullptr);
    }
    EXPECT_TRUE(registry.Attractors(eAttractorType::Shelter).empty());
}

TEST_F(AttractorQueues, AVanEffectSetDiesWithItsVanAndItsCustomerLeaves) {
    CAutomobile* van = AddCar(EntityStatus::Abandoned);
    CPed* customer = Add({3.0f, 1.5f, 0.0f});
    // The ped at (3, 1.5) is matched to the place at (2, 1) beside the van, which stands at the
    // origin.
    const CModelEffect* effect = registry.GetVanEffect(van, customer->GetPosition());
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->position.x, 2.0f) << "the right front place";
    EXPECT_EQ(effect->position.y, 1.0f);
    EXPECT_EQ(registry.GetVanForEffect(effect), van);
    // The places of a van lie in one array: the right front is at index 1, so effect - 1 is its
    // start and + 2 the left back place. This also shows that a second request for the same van
    // returns the same set.
    EXPECT_EQ(registry.GetVanEffect(van, {-3.0f, -1.0f, 0.0f}), effect - 1 + 2) << "the left back place";

    CPedAttractor* attractor = registry.AddPedToAttractor(customer, *effect, van->matrix);
    ASSERT_NE(attractor, nullptr);
    float heading = 0.0f;
    attractor->GetQueueHeading(0, heading);
    EXPECT_NEAR(heading, kHalfPi, 1e-5f) << "facing -x, towards the van";

    // The set outlives the van while the customer is still attached, so effect can still be asked
    // about; it just no longer leads to a van.
    delete van;
    EXPECT_EQ(registry.GetVanForEffect(effect), nullptr);
    EXPECT_TRUE(registry.IsVanEffectOrphaned(effect));

    // The customer is the last user, so its leaving removes the attractor and then the orphaned
    // set. From here on effect must not be used.
    customer->RunAttractorObjective();
    EXPECT_EQ(customer->attractor, nullptr) << "a van that is gone sells nothing";
    EXPECT_EQ(registry.NumVanEffectSets(), 0u) << "the set went with its last attractor";

    CAutomobile* next = AddCar(EntityStatus::Abandoned, {10.0f, 0.0f, 0.0f});
    registry.GetVanEffect(next, {13.0f, 1.0f, 0.0f});
    EXPECT_EQ(registry.NumVanEffectSets(), 1u);
    delete next;
    CAutomobile* third = AddCar(EntityStatus::Abandoned, {30.0f, 0.0f, 0.0f});
    // No ped ever joined at the second van, so no departure could clear its set. Asking for the
    // third van's effect does it instead, which keeps the count at 1 rather than 2.
    registry.GetVanEffect(third, {33.0f, 1.0f, 0.0f});
    EXPECT_EQ(registry.NumVanEffectSets(), 1u) << "an unused set of a van that is gone is dropped";
    EXPECT_EQ(registry.GetVanForEffect(registry.GetVanEffect(third, {})), third);
    delete third;
}

} // namespace
