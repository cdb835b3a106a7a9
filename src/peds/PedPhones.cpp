// Calls on the mobile phone and on pay phones.

#include <cmath>
#include <limits>

#include "base/MathUtil.h"
#include "control/camera/Camera.h"
#include "control/touch/TouchscreenControls.h"
#include "gameplay/Payphones.h"
#include "gameplay/weapons/TargetMarker.h"
#include "peds/PedBehaviour.h"
#include "streaming/anim/AnimAssoc.h"
#include "streaming/modelinfo/FixedModels.h"

namespace {

// Seconds into their animations at which the phone appears and goes.
constexpr float kPhoneOutOfPocketTime = 0.35f;
constexpr float kPhoneInPocketTime = 0.5f;
// Holds the look for the whole call; `PhonePutAwayAnimDone` sets the timer back to 0.
constexpr uint32_t kNoNewLook = std::numeric_limits<int32_t>::max();
constexpr float kPayphoneRadius = 0.3f;
constexpr float kFacingTolerance = DegToRad(0.75f);
constexpr uint32_t kPayphoneCallMs = 10000;

/// Puts the phone away and takes up the weapon that the call put away, if there is one.
void SwapPhoneForWeapon(CPed& ped) {
    if (ped.weapons.handModel == FixedModel::MobilePhone) {
        ped.DetachWeaponModel(FixedModel::MobilePhone);
    }
    ped.SelectWeaponSlot(CPed::GetWeaponSlot(ped.weapons.stored));
    // Marks the swap as done, so that `PhonePutAwayAnimDone` does not repeat it when the animation
    // ends.
    ped.weapons.stored = WeaponType::None;
}

} // namespace

void CPed::StartPhoneCall() {
    if (gTouchControls != nullptr && gTouchControls->group == eTouchGroup::OnFoot) {
        gTouchControls->phoneState = TouchPhoneState::Ringing;
    }
    if (state == ePedState::PhoneCall || IsDyingOrDead()) {
        return;
    }
    gCamera.ClearPlayerModeRequest();
    CTargetMarker::Clear();
    ClearFightAndAim();
    SetTargetEntity(nullptr);
    SetState(ePedState::PhoneCall);

    BlendOutWeaponAnims(CurrentWeapon().type, -4.0f);
    FinishAnimWith(BlendAnim(AnimId::PhoneIn, 4.0f), PhoneTakeOutAnimDone);
    look.holdEnd = kNoNewLook;
    // A weapon that is already stored is not overwritten, or it would not come back after the
    // call.
    if (weapons.stored == WeaponType::None) {
        weapons.stored = CurrentWeapon().type;
    }
    // The hand must be empty, because `ProcessPhoneCall` brings out the phone only when nothing is
    // held.
    DetachWeaponModel(-1);
}

// The call may have ended while the phone was still being taken out, so talking starts only if the
// state still stands.
void CPed::PhoneTakeOutAnimDone(CAnimAssoc* /*assoc*/, void* data) {
    if (CPed& ped = *static_cast<CPed*>(data); ped.state == ePedState::PhoneCall) {
        ped.BlendAnim(AnimId::PhoneTalk, 4.0f);
    }
}

void CPed::ProcessPhoneCall() {
    if (!IsAliveAndActive()) {
        return;
    }
    const CAnimAssoc* takeOut = FindAnim(AnimId::PhoneIn);
    const CAnimAssoc* putAway = FindAnim(AnimId::PhoneOut);
    // Starts the talking animation again if something else has displaced it and none of the three
    // phone animations is left.
    if (takeOut == nullptr && putAway == nullptr && FindAnim(AnimId::PhoneTalk) == nullptr) {
        BlendAnim(AnimId::PhoneTalk, 4.0f);
    }
    // The test for an empty hand also keeps the phone from being attached again on later frames.
    if (takeOut != nullptr && takeOut->currentTime >= kPhoneOutOfPocketTime && weapons.handInstance == nullptr) {
        AttachWeaponModel(FixedModel::MobilePhone);
    }
    // True only on the frame that crosses the mark. At 0.52 with a step of 0.03 the previous time
    // was 0.49, so the swap happens; at 0.55 the previous time was 0.52, and it does not repeat.
    if (putAway != nullptr && putAway->currentTime >= kPhoneInPocketTime &&
        putAway->currentTime - putAway->timeStep < kPhoneInPocketTime) {
        SwapPhoneForWeapon(*this);
    }
}

void CPed::EndPhoneCall() {
    if (gTouchControls != nullptr && gTouchControls->phoneState == TouchPhoneState::Ringing) {
        gTouchControls->phoneState = TouchPhoneState::None;
    }
    // A call that was set aside for another state must not be resumed once it has ended.
    if (storedState == ePedState::PhoneCall) {
        storedState = ePedState::None;
    }
    // The phone is put away with an animation only if the talking one is present.
    FinishAnimWith(FindAnim(AnimId::PhoneTalk) != nullptr ? BlendAnim(AnimId::PhoneOut, 8.0f) : nullptr,
                   PhonePutAwayAnimDone);
    if (state == ePedState::PhoneCall) {
        SetState(ePedState::Idle);
        RevertState();
        specialAnim = nullptr;
    }
}

// Usually `ProcessPhoneCall` has swapped the phone for the weapon by now. This catches a put-away
// cut short before its mark, as `BeginModelSwap` can do.
void CPed::PhonePutAwayAnimDone(CAnimAssoc* /*assoc*/, void* data) {
    CPed& ped = *static_cast<CPed*>(data);
    // Only while a weapon waits to be taken up again.
    if (ped.weapons.stored != WeaponType::None) {
        SwapPhoneForWeapon(ped);
    }
    ped.look.holdEnd = 0;
}

// False when the ped is already seeking a position or no free phone is found. The given end time
// is provisional: `FacePayphone` replaces it once the ped faces the phone.
bool CPed::RunToPayphone(uint32_t callEndTime) {
    const int index = state != ePedState::SeekPosition ? CPayphones::FindNearestFree(GetPosition()) : -1;
    const CPayphone* phone = CPayphones::Get(index);
    if (phone == nullptr || phone->state != ePayphoneState::Free) {
        return false;
    }
    SetGait(ePedGait::Run);
    SetSeekPosition(phone->position, kPayphoneRadius);
    payphone = {.walkingTo = true, .index = static_cast<int16_t>(index), .callEndTime = callEndTime};
    return true;
}

// To be called repeatedly until it returns true. Without a phone the bearing is the ped's own
// heading, so it finishes at once.
bool CPed::FacePayphone() {
    const CPayphone* phone = CPayphones::Get(payphone.index);
    const float bearing = phone != nullptr ? BearingTo(*this, phone->position) : heading;
    SetLookAtHeading(bearing, true, true);
    animMoveSpeed = {};
    if (const float gap = WrapRadiansClamped(bearing - heading); std::abs(gap) > kFacingTolerance) {
        // Closes a fifth of the gap on each call, however long the frame. From 10 degrees it goes
        // to 8, then 6.4, and is within the tolerance after twelve such turns.
        heading += gap / 5.0f;
        targetHeading = heading;
        return false;
    }
    GoIdle();
    ClearLookAt();
    // The ten seconds count from here, so the time spent running and turning does not shorten the
    // call.
    payphone.callEndTime = TimeFromNow(kPayphoneCallMs);
    return true;
}

// False while the call lasts. At its end the phone is freed for others before the index that leads
// to it is dropped.
bool CPed::ProcessPayphoneCall() {
    if (!HasPassed(payphone.callEndTime)) {
        return false;
    }
    GoIdle();
    if (CPayphone* phone = CPayphones::Get(payphone.index)) {
        phone->state = ePayphoneState::Free;
    }
    payphone.index = -1;
    return true;
}
