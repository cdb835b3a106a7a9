#pragma once

#include <array>
#include <cstdint>

#include "base/Vector.h"
#include "frontend/text/TextString.h"

class CBuilding;

/// The call states that the game sets; the others are carried but not driven.
enum class ePayphoneState : int32_t { Free = 0, Reserved = 3, Ringing = 9 };

struct CPayphone {
    static constexpr int kNumMessages = 6;

    CVector position{0.0f, 0.0f, 0.0f, 1.0f};                ///< Of its building, when the level was set up.
    std::array<const TextChar*, kNumMessages> messages = {}; ///< Texts attached by the script; never filled here.
    uint32_t time = 0;                                       ///< Game ms of the last change of call state.
    CBuilding* building = nullptr;                           ///< The phone booth; buildings last as long as the level.
    ePayphoneState state = ePayphoneState::Free;             ///< A pedestrian reserves it for the length of a call.
    bool near = false;                                       ///< The camera is near enough for it to ring and shiver.
};

/// The public telephones.
class CPayphones {
public:
    static constexpr int kMaxPhones = 60;

    /// Makes the table afresh from the phone buildings of the level.
    static void BindToBuildings();
    static void Update();
    /// Within 60 units; -1 when there is none.
    static int FindNearestFree(const CVector& position);
    /// Reserves the nearest unreserved phone within 100 units for the script, and gives its new index; -1 for none.
    static int ActivateNearest(float x, float y);
    /// Without a first text the phone is reserved and silent. False for an index without a phone.
    static bool SetMessages(int index, const std::array<const TextChar*, CPayphone::kNumMessages>& texts);
    /// False for an index without a phone.
    static bool SetRinging(int index);
    /// Null for an index without a phone.
    static CPayphone* Get(int index);

    static inline std::array<CPayphone, kMaxPhones> phones;
    static inline int32_t numPhones = 0;
    static inline int32_t numActive = 0; ///< The script's phones come first in the table.
};
