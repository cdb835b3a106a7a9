#include "gameplay/GameEventList.h"

#include "base/FrameTimer.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

const CVector kNearFire(0.0f, 0.0f, 0.0f);
const CVector kFarFire(10.0f, 0.0f, 0.0f);
const CVector kLookingFrom(2.0f, 0.0f, 0.0f);

/// Where the nearest event of the kind is, or nothing.
std::optional<CVector> Nearest(GameEventKind kind) {
    int index = -1;
    if (!CGameEventList::ClosestOfKind(kind, kLookingFrom, index)) {
        return std::nullopt;
    }
    return CGameEventList::Get(index).position;
}

// Two fires, one short-lived, and another kind beside them: each search sees the live records of its own kind only,
// through expiries, a renewal and a clear.
TEST(GameEventList, ASearchFindsTheNearestLiveEventOfItsKindAsEventsComeAndGo) {
    CGameEventList::Clear();
    CFrameTimer::gameTime = 1000;
    CGameEventList::AddPositionEvent(GameEventKind::Fire, kNearFire, 1000);
    CGameEventList::AddPositionEvent(GameEventKind::Fire, kFarFire, 5000);
    CGameEventList::AddPositionEvent(GameEventKind::Misdemeanour, kLookingFrom, 5000);
    EXPECT_EQ(Nearest(GameEventKind::Fire), kNearFire);
    EXPECT_EQ(Nearest(GameEventKind::PedDead), std::nullopt);

    CFrameTimer::gameTime = 3000;
    CGameEventList::ExpireEvents();
    EXPECT_EQ(Nearest(GameEventKind::Fire), kFarFire);

    // Renewing the far fire keeps one record of it, which lasts to 8000.
    CGameEventList::AddPositionEvent(GameEventKind::Fire, kFarFire, 5000);
    CFrameTimer::gameTime = 7000;
    CGameEventList::ExpireEvents();
    EXPECT_EQ(Nearest(GameEventKind::Fire), kFarFire);
    EXPECT_EQ(Nearest(GameEventKind::Misdemeanour), std::nullopt);

    CFrameTimer::gameTime = 9000;
    CGameEventList::ExpireEvents();
    EXPECT_EQ(Nearest(GameEventKind::Fire), std::nullopt);

    CGameEventList::AddPositionEvent(GameEventKind::Fire, kNearFire, 1000);
    EXPECT_EQ(Nearest(GameEventKind::Fire), kNearFire);
    CGameEventList::Clear();
    EXPECT_EQ(Nearest(GameEventKind::Fire), std::nullopt);
    CFrameTimer::gameTime = 0;
}

} // namespace
