#include "traffic/RoadCurve.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kNearlyParallel = 0.9f; ///< Cosine above which a curve counts as a straight lane change.
constexpr float kBendLengthFactor = 0.25f;
constexpr float kBlendPi = 3.1415f; ///< The blend was tuned with this value, not with pi.
constexpr float kMinDurationMs = 10.0f;

/// 0 keeps to the start line, 1 to the end line. The start line leads for the share of the curve that the end
/// point lies along it.
float BlendWeight(float a, float b, float fraction) {
    const float s = a + b;
    if (a > b) {
        const float k = (s - 2.0f * b) / s;
        if (fraction < k) {
            return 0.0f;
        }
        if (b <= 0.0f) {
            return 1.0f; // The end line is reached only at the very end.
        }
        return 0.5f - 0.5f * std::cos(s / (2.0f * b) * kBlendPi * (fraction - k));
    }
    if (a <= 0.0f) {
        return fraction > 0.0f ? 1.0f : 0.0f; // The curve begins on the end line.
    }
    if (fraction > 2.0f * a / s) {
        return 1.0f;
    }
    return 0.5f - 0.5f * std::cos(s * fraction / (2.0f * a) * kBlendPi);
}

} // namespace

float CRoadCurve::Length(const CVector& p0, const CVector& p1, const CVector& d0, const CVector& d1) {
    const float cosine = DotProduct2D(d0, d1);
    const float straight = (p1 - p0).Length2D();
    if (cosine > kNearlyParallel) {
        const CVector back = p0 - p1;
        return straight + std::abs(back.x * d0.y - back.y * d0.x);
    }
    return straight * (1.0f + (1.0f - cosine) * kBendLengthFactor);
}

void CRoadCurve::PointOnCurve(const CVector& p0, const CVector& p1, const CVector& d0, const CVector& d1,
                              float durationMs, float fraction, CVector& position, CVector& velocity) {
    const float a = std::abs(DotProduct2D(p1 - p0, d0));
    const float b = std::abs(DotProduct2D(p0 - p1, d1));
    const float length = Length(p0, p1, d0, d1);
    const CVector2D start = d0.XY() * length;
    const CVector2D end = d1.XY() * length;
    const float w = BlendWeight(a, b, fraction);
    const CVector2D onStart = p0.XY() + start * fraction;
    const CVector2D onEnd = p1.XY() - end * (1.0f - fraction);
    position = CVector(onStart * (1.0f - w) + onEnd * w, 0.0f);
    const float seconds = std::max(durationMs, kMinDurationMs) * 0.001f;
    velocity = CVector((start * (1.0f - w) + end * w) / seconds, 0.0f);
}
