/*
 * Keeps a short list of rotor positions and answers how hard their down-draught pushes a point
 * sideways. Clear empties the list, AddSource fills it, and GetPush reads it, so sources must be
 * added before the queries of the same update.
 */
#include "effects/water/RotorWash.h"

#include "base/Random.h"
#include "control/camera/Camera.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace {

struct Source {
    CVector position;
    CRotorWash::Kind kind = CRotorWash::Kind::Idle;
};

std::array<Source, 16> gSources;
size_t gSourceCount = 0;

/// Strongest 15 units under the rotor and within 20 of it.
std::optional<CVector2D> PushFrom(const CVector& rotor, const CVector& point) {
    const float heightGap = std::abs(point.z + 15.0f - rotor.z);
    const float distance = Distance(point, rotor);
    // Written as a negation so that NaN is rejected as well.
    if (!(heightGap < 40.0f && distance < 50.0f)) {
        return std::nullopt;
    }
    // Both factors reach zero at the limits above. A height gap of 10 at distance 35 gives 0.375 *
    // 0.5 = 0.1875.
    const float strength = (0.5f - 0.0125f * heightGap) * std::min(1.0f + (20.0f - distance) / 30.0f, 1.0f);
    return (point - rotor).NormalisedOr({}).XY() * strength;
}

} // namespace

void CRotorWash::Clear() {
    gSourceCount = 0;
}

void CRotorWash::AddSource(const CVector& position, Kind kind) {
    constexpr float kFarthestFromCamera = 100.0f;
    // Sources beyond the sixteenth are dropped silently.
    if (gSourceCount < gSources.size() && Distance(position, gCamera.GetPosition()) < kFarthestFromCamera) {
        gSources[gSourceCount++] = {position, kind};
    }
}

bool CRotorWash::GetPush(const CVector& point, float& pushX, float& pushY) {
    // The latest rotor in reach wins; pushes of several rotors are not summed.
    for (size_t i = gSourceCount; i-- > 0;) {
        const auto push = gSources[i].kind == Kind::Rotor ? PushFrom(gSources[i].position, point) : std::nullopt;
        if (push) {
            const float jitter = 1.0f + static_cast<float>((Random_Next() & 31) - 16) * 0.0035f;
            pushX += push->x * jitter;
            pushY += push->y * jitter;
            return true;
        }
    }
    return false;
}
