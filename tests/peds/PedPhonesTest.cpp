/*
 * Follows an armed ped through a phone call and checks when its weapon returns. StartPhoneCall
 * moves the weapon into weapons.stored, where it stays through the talk and the animation that
 * puts the phone away. If the call ends before a frame has run, there is no phone to put away and
 * the weapon comes back within EndPhoneCall.
 */
#include "streaming/anim/AnimAssoc.h"
#include "support/PedFixture.h"

namespace {

class PedPhones : public test::PedFixture {
protected:
    /// A ped standing with a pistol in its hand.
    static CPed* AddArmedPed() {
        CPed* ped = AddPed();
        ped->state = ePedState::Idle;
        const int slot = CPed::GetWeaponSlot(WeaponType::Colt45);
        // This has to be an EXPECT: the ASSERT macros return without a value and so do not compile
        // in a function that returns a pointer.
        EXPECT_GE(slot, 0);
        ped->weapons.slots[slot].type = WeaponType::Colt45;
        ped->weapons.currentSlot = slot;
        return ped;
    }
};

TEST_F(PedPhones, TheGunComesBackOnlyWhenThePhoneHasBeenPutAway) {
    CPed* ped = AddArmedPed();
    ped->StartPhoneCall();
    EXPECT_EQ(ped->state, ePedState::PhoneCall);
    EXPECT_NE(ped->FindAnim(AnimId::PhoneIn), nullptr);
    EXPECT_EQ(ped->weapons.stored, WeaponType::Colt45) << "put away for the call";
    ASSERT_TRUE(StepUntil([&] { return ped->FindAnim(AnimId::PhoneTalk) != nullptr; }));

    ped->EndPhoneCall();
    EXPECT_NE(ped->state, ePedState::PhoneCall);
    ASSERT_NE(ped->FindAnim(AnimId::PhoneOut), nullptr);
    EXPECT_EQ(ped->weapons.stored, WeaponType::Colt45) << "the phone is still in the hand";
    EXPECT_TRUE(StepUntil([&] { return ped->weapons.stored == WeaponType::None; }));
    EXPECT_EQ(ped->look.holdEnd, 0u) << "it may look about again";
}

TEST_F(PedPhones, ACallEndedBeforeItBeganGivesTheGunBackAtOnce) {
    CPed* ped = AddArmedPed();
    ped->StartPhoneCall();
    ped->EndPhoneCall();
    EXPECT_EQ(ped->FindAnim(AnimId::PhoneOut), nullptr);
    EXPECT_EQ(ped->weapons.stored, WeaponType::None);
    EXPECT_NE(ped->state, ePedState::PhoneCall);
}

} // namespace
