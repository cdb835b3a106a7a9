#pragma once

#include "base/Rect2D.h"
#include "base/Vector.h"
#include "world/PointerWatch.h"

#include <cstdint>

class CEntity;

enum class eGarageType : uint8_t {
    None = 0, ///< A free record.
    TimerBombShop = 2,
    IgnitionBombShop = 3,
    RemoteBombShop = 4,
    Respray = 5,
};

/// A box of the map with up to two doors.
class CGarage {
public:
    bool IsBombShop() const { return type >= eGarageType::TimerBombShop && type <= eGarageType::RemoteBombShop; }

    eGarageType type = eGarageType::None;
    WatchedPtr<CEntity> door1; ///< An object or a dummy; null when there is none.
    WatchedPtr<CEntity> door2;
    CVector2D door1ClosedPosition;
    CRect2D rectangle; ///< The axis-aligned bounds of the floor.
};
