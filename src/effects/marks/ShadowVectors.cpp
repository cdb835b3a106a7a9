/*
 * Turns the level part of the sun's direction into three ground offsets; a level part of (0.6, 0)
 * gives front (-0.8, 0), side (0, 0.5) and back (-0.3, 0).
 */
#include "effects/TimeCycle.h"
#include "effects/marks/GroundShadows.h"

SunShadowVectors CGroundShadows::CalcShadowVectors(const CVector& sunDirection) {
    const CVector2D level = sunDirection.XY();
    const CVector2D bearing = level.Normalised();
    return {.front = (level + bearing) * -0.5f, .side = CVector2D(-bearing.y, bearing.x) * 0.5f, .back = level * -0.5f};
}
