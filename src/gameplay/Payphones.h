#pragma once

#include <cstdint>

#include "base/Vector.h"

enum class ePayphoneState : int32_t { Free = 0, Reserved = 3, Ringing = 9 };

struct CPayphone {
    CVector position{0.0f, 0.0f, 0.0f, 1.0f};
    ePayphoneState state = ePayphoneState::Free; ///< A pedestrian reserves it for the length of a call.
};

/// The public telephones.
class CPayphones {
public:
    static void BindToBuildings();
    static void Update();
    /// Within 60 units; -1 when there is none.
    static int FindNearestFree(const CVector& position);
    /// Null for an index without a phone.
    static CPayphone* Get(int index);
};
