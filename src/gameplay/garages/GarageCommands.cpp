// What the mission script does with the garages, and the garage message on the HUD.

#include "gameplay/garages/GarageSystem.h"

#include "base/FrameTimer.h"
#include "frontend/hud/HudRenderer.h"
#include "frontend/hud/ScreenMessages.h"
#include "frontend/menus/Options.h"
#include "frontend/text/Text.h"
#include "frontend/text/TextPrinter.h"
#include "vehicles/Vehicle.h"
#include "world/Pools.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

namespace {

// Lets the mission script create, retarget and command garages by index, and keeps the single
// garage message that the HUD draws. The door commands mostly just set a state, leaving the
// movement to the garage's own update; SetSwingDoor and SetOutOfService also place the doors at
// once. The message is shared static state: ShowMessage sets its key, numbers and time window,
// EndMessage empties the window, and DrawMessage looks the text up afresh whenever it draws.
constexpr uint32_t kRepeatGraceMs = 500;
constexpr uint32_t kOutOfServiceWaitMs = 2000;
constexpr float kSwingTravelFactor = 0.5f;
constexpr float kSwingTravelLoss = 0.1f;
constexpr float kMessageCentreWidth = 524.0f;
constexpr float kMessageX = 320.0f;
constexpr float kMessageYWithNumbers = 140.0f;
constexpr float kMessageYPlain = 170.0f;

std::string_view CurrentKey() {
    const auto& key = CGarageSystem::messageKey;
    // The length is bounded because a key that fills the whole array has no terminating zero.
    return {key.data(), strnlen(key.data(), key.size())};
}

bool IsMessageShowing() {
    const uint32_t now = CFrameTimer::gameTime;
    return now >= CGarageSystem::messageStart && now <= CGarageSystem::messageEnd;
}

/// Length and unit direction from the first corner; a side of length 0 keeps a fixed direction.
void SetSide(float dx, float dy, CVector2D& direction, float& length) {
    length = std::sqrt(dx * dx + dy * dy);
    direction = length > 0.0f ? CVector2D(dx / length, dy / length) : CVector2D(1.0f, 0.0f);
}

/// The service garages give the player's controls back when the script takes their work away.
void EndWork(CGarage& garage) {
    if (garage.controlsHeld) {
        CGarageSystem::ReleasePlayerControls(garage);
    }
    if (CVehicle* vehicle = garage.targetCar) {
        // Only the stop flag is cleared; the garage keeps its target car.
        vehicle->forceStop = false;
    }
}

} // namespace

// Null for an index outside the garages added so far. The index commands below rely on this, so a
// bad index changes nothing and queries answer false.
CGarage* CGarageSystem::Get(int32_t garage) {
    if (garage < 0 || static_cast<uint32_t>(garage) >= numGarages) {
        return nullptr;
    }
    return &garages[static_cast<size_t>(garage)];
}

int32_t CGarageSystem::AddGarage(const CVector& corner1, float x2, float y2, float x3, float y3, float top,
                                 eGarageType type) {
    if (numGarages >= kMaxGarages) {
        return -1;
    }
    CGarage& garage = garages[numGarages];
    // Clears the whole record first, so that fields not set below start from their defaults.
    garage = {};
    // The fourth corner completes the parallelogram. Corners (0, 0), (10, 0) and (2, 6) give (12,
    // 6), so the bounds run from 0 to 12 in x and from 0 to 6 in y.
    const float x4 = x2 - corner1.x + x3;
    const float y4 = y2 - corner1.y + y3;
    garage.rectangle = {std::min({corner1.x, x2, x3, x4}), std::min({corner1.y, y2, y3, y4}),
                        std::max({corner1.x, x2, x3, x4}), std::max({corner1.y, y2, y3, y4})};
    garage.baseCorner = corner1;
    garage.topHeight = top;
    garage.capacity = kCarsPerHideout;
    SetSide(x2 - corner1.x, y2 - corner1.y, garage.side1Direction, garage.side1Length);
    SetSide(x3 - corner1.x, y3 - corner1.y, garage.side2Direction, garage.side2Length);
    garage.door1ClosedHeight = garage.door2ClosedHeight = corner1.z;
    garage.type = type;
    // Comes after the geometry and the kind are filled in. The count has not grown yet, so Get
    // does not return this garage until the door search is over.
    garage.doorsFound = garage.InitDoors();
    return static_cast<int32_t>(numGarages++);
}

void CGarageSystem::SetTargetCar(int32_t index, int32_t vehicleHandle) {
    CGarage* garage = Get(index);
    if (garage == nullptr) {
        return;
    }
    // A negative handle clears the target.
    CVehicle* vehicle = vehicleHandle >= 0 ? CPools::GetVehicleFromHandle(vehicleHandle) : nullptr;
    garage->targetCar = vehicle;
    // A new target takes the garage out of CarKept, so IsCarKept stops reporting the previous
    // delivery. Clearing the target leaves that state alone.
    if (vehicle != nullptr && garage->state == eGarageState::CarKept) {
        garage->state = eGarageState::Closed;
    }
}

bool CGarageSystem::IsCarKept(int32_t index) {
    const CGarage* garage = Get(index);
    return garage != nullptr && garage->state == eGarageState::CarKept;
}

void CGarageSystem::ChangeType(int32_t index, int32_t type) {
    CGarage* garage = Get(index);
    // Any kind the record's byte can hold: kind 0 frees the record, and kinds past the last do nothing.
    if (garage == nullptr || type < 0 || type > std::numeric_limits<uint8_t>::max()) {
        return;
    }
    // Done while the record still has its old kind and state, before the new kind starts from
    // Closed.
    EndWork(*garage);
    garage->type = static_cast<eGarageType>(type);
    garage->state = eGarageState::Closed;
}

bool CGarageSystem::TakeResprayDone(int32_t index) {
    CGarage* garage = Get(index);
    // Reading clears the flag, so one respray is reported once; a second call gives false until
    // another is finished.
    return garage != nullptr && std::exchange(garage->serviceDone, false);
}

void CGarageSystem::Open(int32_t index) {
    CGarage* garage = Get(index);
    // Other states are left alone, so opening a door that is already open or on its way has no
    // effect.
    if (garage != nullptr && (garage->state == eGarageState::Closed || garage->state == eGarageState::Closing ||
                              garage->state == eGarageState::CarKept)) {
        garage->state = eGarageState::Opening;
    }
}

void CGarageSystem::Close(int32_t index) {
    CGarage* garage = Get(index);
    // OpenAfterService is not accepted: the script cannot shut the door while the garage waits for
    // the player's vehicle to leave.
    if (garage != nullptr && (garage->state == eGarageState::Open || garage->state == eGarageState::Opening)) {
        garage->state = eGarageState::Closing;
    }
}

bool CGarageSystem::IsOpen(int32_t index) {
    const CGarage* garage = Get(index);
    return garage != nullptr &&
           (garage->state == eGarageState::Open || garage->state == eGarageState::OpenAfterService);
}

bool CGarageSystem::IsClosed(int32_t index) {
    const CGarage* garage = Get(index);
    // CarKept does not count, although the door is shut then; the script asks IsCarKept for that.
    return garage != nullptr && garage->state == eGarageState::Closed;
}

void CGarageSystem::SetSwingDoor(int32_t index) {
    CGarage* garage = Get(index);
    // The travel may be converted only once: 4.0 becomes 1.9, and a second pass would make it
    // 0.85.
    if (garage == nullptr || garage->swingDoor) {
        return;
    }
    garage->swingDoor = true;
    garage->doorTravel = garage->doorTravel * kSwingTravelFactor - kSwingTravelLoss;
    // A door standing open beyond the shorter travel is brought back to it before being placed.
    garage->doorPosition = std::min(garage->doorPosition, garage->doorTravel);
    garage->PlaceDoors();
}

bool CGarageSystem::HasCollectedModel(int32_t index, int32_t number) {
    const CGarage* garage = Get(index);
    if (garage == nullptr || number < 1 || number > kNumCollectModels) {
        return false;
    }
    // Numbers start at 1, so number 3 tests bit value 4. The range check above keeps the shift
    // from going negative.
    const uint32_t bit = 1u << static_cast<uint32_t>(number - 1);
    // The masks belong to kinds, not to single garages, so two garages of kind 9 give the same
    // answer.
    switch (garage->type) {
    case eGarageType::CollectListed2:
        return (Mask(CollectionMask::Listed) & bit) != 0;
    case eGarageType::CollectOwnMask1:
        return (Mask(CollectionMask::Kind9) & bit) != 0;
    case eGarageType::CollectOwnMask2:
        return (Mask(CollectionMask::Kind10) & bit) != 0;
    case eGarageType::CollectOwnMask3:
        return (Mask(CollectionMask::Kind22) & bit) != 0;
    default:
        // Kind 7 shares the mask with kind 8 but is never asked through this query.
        return false;
    }
}

void CGarageSystem::SetIgnorePlayer(int32_t index) {
    if (CGarage* garage = Get(index)) {
        garage->ignorePlayer = true;
    }
}

bool CGarageSystem::IsVehicleInside(int32_t index, const CVehicle& vehicle) {
    const CGarage* garage = Get(index);
    // At tolerance 0 each sphere must lie wholly in the box, except for kind 12, where overlapping
    // the rectangle is enough.
    return garage != nullptr && garage->IsEntityInside(vehicle, 0.0f);
}

bool CGarageSystem::IsCrushedCar(int32_t vehicleHandle) {
    // Compares handles without looking the vehicle up, so it can still answer once the car is
    // gone.
    return vehicleHandle == crushedCarHandle;
}

void CGarageSystem::SetOutOfService(int32_t index, bool outOfService) {
    CGarage* garage = Get(index);
    if (garage == nullptr) {
        return;
    }
    // Shuts the door at once instead of passing through Closing. The position must be 0 before
    // PlaceDoors runs, and held controls are given back first. Putting the garage back in service
    // starts it opening from whatever state it is in.
    if (outOfService) {
        EndWork(*garage);
        garage->outOfService = true;
        garage->doorPosition = 0.0f;
        garage->timer = CFrameTimer::gameTime + kOutOfServiceWaitMs;
        garage->state = eGarageState::Closed;
        garage->PlaceDoors();
    } else {
        garage->outOfService = false;
        garage->state = eGarageState::Opening;
    }
}

void CGarageSystem::ShowMessage(const char* key, int32_t number1, uint32_t durationMs, int32_t number2) {
    const uint32_t now = CFrameTimer::gameTime;
    const std::string_view newKey(key, strnlen(key, messageKey.size()));
    // A new key, or one whose window has passed, starts afresh and enters the previous briefs;
    // repeating a message still on show does not add it again.
    if (newKey != CurrentKey() || !IsMessageShowing()) {
        CScreenMessages::AddToPreviousBriefs(CText::LookupGlobal(newKey), kNoMessageNumbers, nullptr);
        // Zeroed before the copy so that a shorter key leaves no tail of the old one.
        messageKey = {};
        std::copy(newKey.begin(), newKey.end(), messageKey.begin());
        // A repeat within 500 ms is dropped, its numbers and duration included.
        messageStart = now;
    } else if (now - messageStart <= kRepeatGraceMs) {
        return;
    } else {
        // Back-dating keeps the message drawn without a gap and lets the next call refresh it too.
        // A repeat at 10000 with duration 3000 starts at 9500 and so ends at 12500, not 13000.
        messageStart = now - kRepeatGraceMs;
    }
    messageEnd = messageStart + durationMs;
    messageNumber1 = number1;
    messageNumber2 = number2;
}

void CGarageSystem::EndMessage() {
    // Start and end being equal leaves no moment strictly between them, which is what DrawMessage
    // needs.
    messageEnd = messageStart;
}

void CGarageSystem::DrawMessage() {
    const uint32_t now = CFrameTimer::gameTime;
    // Strict at both ends, so a message set at this very millisecond is first drawn at a later
    // one.
    if (!(messageStart < now && now < messageEnd)) {
        return;
    }
    const TextChar* text = CText::LookupGlobal(CurrentKey());
    if (text == nullptr) {
        return;
    }
    CHudRenderer::briefShown = true;
    CTextPrinter::DrawNow();
    // The wide screen width is 0.9 of the normal one: 0.3834 * 0.9 = 0.34506.
    CTextPrinter::SetScale(gOptions.wideScreen ? 0.34506f : 0.3834f, 0.71f);
    CTextPrinter::SetPropOn();
    CTextPrinter::SetJustifyOff();
    CTextPrinter::SetBackgroundOff();
    CTextPrinter::SetCentreSize(kMessageCentreWidth);
    CTextPrinter::SetCentreOn();
    CTextPrinter::SetFontStyle(FontStyle::Standard);
    CTextPrinter::SetColour({255, 255, 255, 255});
    CTextPrinter::SetDropShadowPosition(0);
    CTextPrinter::SetDropColour({0, 0, 0, 255});
    // A negative number means none, while 0 is a value to print. A second number puts both in,
    // whatever the first is.
    if (messageNumber2 >= 0 || messageNumber1 >= 0) {
        std::array<TextChar, 400> composed{};
        if (messageNumber2 >= 0) {
            CScreenMessages::InsertNumbers(text, {messageNumber1, messageNumber2}, composed);
        } else {
            CScreenMessages::InsertNumbers(text, {messageNumber1}, composed);
        }
        CTextPrinter::PrintString(composed.data(), kMessageX, kMessageYWithNumbers);
    } else {
        CTextPrinter::PrintString(text, kMessageX, kMessageYPlain);
    }
}
