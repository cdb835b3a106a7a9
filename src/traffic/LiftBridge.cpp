// The lifting bridge: its deck, deck part and counterweight rise and fall on one cycle, and close its road.

#include "traffic/LiftBridge.h"

#include "base/FrameTimer.h"
#include "render/world/WorldStream.h"
#include "streaming/ModelIndices.h"
#include "traffic/RoadGraph.h"
#include "world/Building.h"
#include "world/Pools.h"

#include <array>

namespace {

// The bridge's road: links whose midpoints lie strictly inside go with the deck.
constexpr float kRoadMinX = -330.0f;
constexpr float kRoadMaxX = -230.0f;
constexpr float kRoadMinY = -700.0f;
constexpr float kRoadMaxY = -588.0f;

// Up fills the rest of the cycle, from 110,000 to 131,071 ms. Each 20,000 ms move at 0.00125 units
// per ms covers exactly the 25 units of kRaisedOffset, so these values must be changed together.
constexpr uint32_t kLoweringEnd = 20000; ///< Cycle ms.
constexpr uint32_t kDownEnd = 80000;
constexpr uint32_t kAboutToRiseEnd = 90000;
constexpr uint32_t kRisingEnd = 110000;
constexpr float kOffsetPerMs = 0.00125f;  ///< Units the deck moves in a millisecond.
constexpr uint32_t kHeldDownLead = 20001; ///< A held deck resumes the cycle as just lowered.

/// The movable mesh slots: those that rise with the deck, and those that sink with the counterweight.
constexpr std::array<int, 4> kRisingSlots = {0, 2, 3, 5};
constexpr std::array<int, 2> kSinkingSlots = {1, 4};

void BlockRoad(bool blocked) {
    CRoadGraph::SetCarLinksBlockedInRect(blocked, kRoadMinX, kRoadMaxX, kRoadMinY, kRoadMaxY);
}

/// The state and the deck's offset at cycle time `t`.
LiftBridgeState StateAt(uint32_t t, float& offset) {
    if (t < kLoweringEnd) {
        offset = CLiftBridge::kRaisedOffset - static_cast<float>(t) * kOffsetPerMs;
        return LiftBridgeState::Lowering;
    }
    if (t < kDownEnd) {
        offset = 0.0f;
        return LiftBridgeState::Down;
    }
    if (t < kAboutToRiseEnd) {
        offset = 0.0f;
        return LiftBridgeState::AboutToRise;
    }
    if (t < kRisingEnd) {
        offset = static_cast<float>(t - kAboutToRiseEnd) * kOffsetPerMs;
        return LiftBridgeState::Rising;
    }
    offset = CLiftBridge::kRaisedOffset;
    return LiftBridgeState::Up;
}

void MovePiece(CEntity* piece, float z) {
    if (piece == nullptr) {
        return;
    }
    CVector position = piece->GetPosition();
    position.z = z;
    piece->SetPosition(position);
    piece->UpdateRenderFrame();
}

void PlaceSlot(int id, float offset) {
    if (cWorldStream::mspInstance == nullptr) {
        return;
    }
    WorldSlot& slot = cWorldStream::mspInstance->slots[id];
    if (!slot.placed) {
        return;
    }
    CMatrix drawn;
    // The height is worked out afresh from the placement, which is left unchanged, so offsets do
    // not add up from one update to the next.
    drawn.position = {slot.placement.position.x, slot.placement.position.y, slot.placement.position.z + offset};
    slot.drawn = drawn;
    slot.drawn.WriteAttached();
    slot.driven = true;
}

} // namespace

// Finds the pieces by model and takes their present heights as the base, so it must run while they
// stand as placed. Later matches overwrite earlier ones, so of several pieces of one model the
// lowest slot visited wins.
void CLiftBridge::Init() {
    deck = nullptr;
    deckPart = nullptr;
    counterweight = nullptr;
    const CFixedPool<CTreadable>& pool = *CPools::TreadablePool;
    for (int slot = pool.GetCapacity() - 1; slot >= 1; --slot) {
        CTreadable* piece = pool.GetAt(slot);
        if (piece == nullptr) {
            continue;
        }
        if (CModelIndices::Is(piece->modelIndex, ModelEntry::BridgeLiftSection)) {
            deck = piece;
        } else if (CModelIndices::Is(piece->modelIndex, ModelEntry::BridgeLiftRoad)) {
            deckPart = piece;
        } else if (CModelIndices::Is(piece->modelIndex, ModelEntry::BridgeLiftWeight)) {
            counterweight = piece;
        }
    }
    state = LiftBridgeState::HeldUp;
    // The cycle gives no negative offset, so -1 differs from the first one and forces a move.
    appliedOffset = -1.0f;
    if (deck != nullptr && counterweight != nullptr) {
        deckBaseZ = deck->GetPosition().z;
        counterweightBaseZ = counterweight->GetPosition().z;
        if (deckPart != nullptr) {
            deckPartBaseZ = deckPart->GetPosition().z;
        }
        BlockRoad(true);
    }
}

void CLiftBridge::Update() {
    if (deck == nullptr || counterweight == nullptr) {
        return;
    }
    previousState = state;
    const uint32_t now = CFrameTimer::gameTime;
    float offset = 0.0f;
    if (state == LiftBridgeState::HeldDown) {
        // Renewed at each update while held, so that once a cycling state is set the clock stands
        // just past 20,000 ms: the deck is down, with nearly 60 seconds before the road closes.
        cycleStart = now - kHeldDownLead;
    } else if (state == LiftBridgeState::HeldUp) {
        // Zero makes the next cycling state start its clock at 0, when the deck is still at 25
        // units, so release begins with lowering and no jump.
        cycleStart = 0;
        offset = kRaisedOffset;
    } else {
        if (cycleStart == 0) {
            cycleStart = now;
        }
        // The mask takes the elapsed time modulo 131,072, a power of two: 140,000 ms becomes
        // 8,928, in Lowering. Unsigned subtraction keeps this right when the game clock wraps.
        state = StateAt((now - cycleStart) & kCycleMask, offset);
    }
    if (offset != appliedOffset) {
        MovePiece(deck, deckBaseZ + offset);
        MovePiece(deckPart, deckPartBaseZ + offset);
        MovePiece(counterweight, counterweightBaseZ - offset);
        appliedOffset = offset;
    }
    // Slots are set even with the offset unchanged, so one placed since the last move still gets
    // its height.
    for (const int id : kRisingSlots) {
        PlaceSlot(id, offset);
    }
    for (const int id : kSinkingSlots) {
        PlaceSlot(id, -offset);
    }
    // A state set from outside is already in previousState here and shows no change, which is why
    // SetState handles the road itself.
    if (previousState == LiftBridgeState::Down && state == LiftBridgeState::AboutToRise) {
        BlockRoad(true);
    } else if (previousState == LiftBridgeState::Lowering && state == LiftBridgeState::Down) {
        BlockRoad(false);
    }
}

void CLiftBridge::SetState(LiftBridgeState newState) {
    // The clock is not touched: if a cycle is running, the next update replaces a cycling state
    // with the one its time gives.
    state = newState;
    switch (newState) {
    case LiftBridgeState::HeldUp:
    case LiftBridgeState::Lowering:
    case LiftBridgeState::AboutToRise:
        BlockRoad(true);
        break;
    case LiftBridgeState::HeldDown:
        BlockRoad(false);
        break;
    default:
        break;
    }
}

bool CLiftBridge::IsNotDown() {
    return state != LiftBridgeState::Down;
}

bool CLiftBridge::IsDeckModelRising(int modelIndex) {
    const bool deckModel =
        CModelIndices::IsAnyOf(modelIndex, {ModelEntry::BridgeLiftSection, ModelEntry::BridgeLiftRoad});
    return deckModel && (state == LiftBridgeState::AboutToRise || state == LiftBridgeState::Rising);
}
