// A cutscene's camera path: four tracks of keys joined by Bezier curves.

#include "base/Convert.h"
#include "control/camera/Camera.h"
#include "control/camera/CameraMath.h"

#include <span>
#include <type_traits>

using namespace CameraMath;

namespace {

constexpr float kShortestSegmentMs = 75.0f; ///< Anything up to this is a cut.

/// The key count, then for each key its time in seconds, its value and its incoming and outgoing handles.
template <typename Value>
class Track {
public:
    explicit Track(std::span<const float> numbers) : numbers(numbers) {
        // Guards both the read of the count and the unsigned size() - 1, which would wrap round on
        // an empty span.
        if (!numbers.empty()) {
            // The stated count is capped by the whole keys that are really there. Ten numbers in a
            // scalar track hold (10 - 1) / 4 = 2 keys, so a count of 3 still gives lastKey = 1.
            const auto keysRead = static_cast<int32_t>((numbers.size() - 1) / kKeySize);
            lastKey = std::clamp(SaturatingCast<int32_t>(numbers[0]), 0, keysRead) - 1;
        }
    }

    bool IsEmpty() const { return lastKey < 0; }
    float EndMs() const { return IsEmpty() ? 0.0f : TimeMs(lastKey); }

    /// `key` ends the current segment, and only moves on. A finished path rests on its last segment.
    Value Evaluate(float timeMs, int32_t& key, bool finished, const Value& whenEmpty) const {
        // Fewer than two keys make no segment. A single key holds its value for the whole path,
        // and `key` is left untouched.
        if (lastKey <= 0) {
            return IsEmpty() ? whenEmpty : Field(0, kValue);
        }
        // Lifts a freshly zeroed key to 1, since every segment needs a key before it.
        key = finished ? lastKey : std::clamp(key, 1, lastKey);
        // Short segments are stepped over, which makes the cut. With keys at 0, 2, 2.05 and 5
        // seconds, a time of 2000 ms passes key 1, skips the 50 ms segment and lands on key 3. The
        // last segment is never skipped.
        while (key < lastKey && (timeMs >= TimeMs(key) - TimeMs(0) || SegmentMs(key) <= kShortestSegmentMs)) {
            ++key;
        }
        // The test avoids dividing by a last segment of no length. In the segment from 2050 to
        // 5000 ms, a time of 3525 gives a share of 0.5.
        float share =
            SegmentMs(key) > 0.0f ? std::clamp((timeMs - TimeMs(key - 1)) / SegmentMs(key), 0.0f, 1.0f) : 0.0f;
        // A track that ends before the others rests on its last value, even if its final segment
        // has no length.
        if (timeMs >= EndMs()) {
            share = 1.0f;
        }
        return Interpolate(key, share);
    }

private:
    static constexpr size_t kValueSize = std::is_same_v<Value, CVector> ? 3 : 1;
    // One time and three fields: 4 numbers for a scalar key, 10 for a vector key.
    static constexpr size_t kKeySize = 1 + 3 * kValueSize;
    enum FieldIndex : size_t { kValue = 0, kIncoming = 1, kOutgoing = 2 };

    std::span<const float> Key(int32_t key) const { return numbers.subspan(1 + key * kKeySize, kKeySize); }
    float TimeMs(int32_t key) const { return Key(key)[0] * 1000.0f; }
    float SegmentMs(int32_t key) const { return TimeMs(key) - TimeMs(key - 1); }

    Value Field(int32_t key, FieldIndex field) const {
        // The 1 steps over the key's time. A vector's outgoing handle thus starts at 1 + 2 * 3 =
        // 7.
        const std::span<const float> values = Key(key).subspan(1 + field * kValueSize);
        if constexpr (kValueSize == 1) {
            return values[0];
        } else {
            return {values[0], values[1], values[2]};
        }
    }

    Value Interpolate(int32_t key, float t) const {
        const Value from = Field(key - 1, kValue);
        const Value leaving = Field(key - 1, kOutgoing);
        const Value to = Field(key, kValue);
        // Handles are absolute values, not offsets, so an outgoing handle equal to its key marks a
        // straight segment. The incoming handle is then ignored.
        if (leaving == from) {
            return Lerp(from, to, t);
        }
        // The four Bezier weights add up to 1. At t = 0.5 they are 1/8, 3/8, 3/8 and 1/8.
        const float u = 1.0f - t;
        return from * (u * u * u) + leaving * (3.0f * t * u * u) + Field(key, kIncoming) * (3.0f * t * t * u) +
               to * (t * t * t);
    }

    // Only a view: the numbers must outlive the track.
    std::span<const float> numbers;
    int32_t lastKey = -1;
};

/// Of the first two views, the one that runs the path; the active one first.
template <typename Camera>
auto* FindSplineView(Camera& camera) {
    auto* view = &camera.m_views[camera.m_activeView];
    if (view->mode != eCamMode::SplinePath) {
        // The other view is found as 1 - m_activeView, so the active index has to be 0 or 1.
        view = &camera.m_views[1 - camera.m_activeView];
    }
    return view->mode == eCamMode::SplinePath ? view : nullptr;
}

} // namespace

void CCameraView::FollowSpline() {
    constexpr float kNarrowestFov = 1.0f;
    constexpr float kWidestFov = 179.0f;

    // After FinishSpline nothing is evaluated any more, and the view keeps the shot it has.
    if (gCamera.m_finishSpline) {
        return;
    }
    const Track<CVector> sourceTrack(gCamera.m_splineData[SplineTrack::Source]);
    // The first call only sets the clock to zero, so the path's first frame shows its very start.
    // The source track alone sets the duration.
    if (gCamera.m_splineStarted) {
        splineTimeMs += CFrameTimer::unclampedStep * CFrameTimer::kMsPerStep;
    } else {
        gCamera.m_splineStarted = true;
        splineTimeMs = 0.0f;
        splineDurationMs = SaturatingCast<uint32_t>(sourceTrack.EndMs());
        splineKey = {};
    }
    // A duration of zero counts as finished at once, which also keeps the division below from
    // meeting a zero.
    const bool finished = sourceTrack.IsEmpty() || splineTimeMs >= static_cast<float>(splineDurationMs);
    gCamera.m_splineProgress = finished ? 1.0f : splineTimeMs / static_cast<float>(splineDurationMs);
    if (sourceTrack.IsEmpty()) {
        return;
    }

    // Each track has its own entry in splineKey, because their keys need not fall at the same
    // times.
    const auto evaluate = [&]<typename Value>(SplineTrack::Index track, const Value& whenEmpty) {
        return Track<Value>(gCamera.m_splineData[track]).Evaluate(splineTimeMs, splineKey[track], finished, whenEmpty);
    };
    source = evaluate(SplineTrack::Source, CVector()) + gCamera.m_sceneOffset;
    lookAt = evaluate(SplineTrack::LookAt, CVector()) + gCamera.m_sceneOffset;
    front = (lookAt - source).Normalised();
    const float roll = DegToRad(evaluate(SplineTrack::Roll, 0.0f));
    // A roll of 0 gives the hint (0, 0, 1), an upright camera. A roll of 90 degrees gives (-1, 0,
    // 0).
    up = UpFromHint(front, {-std::sin(roll), 0.0f, std::cos(roll)});
    fov = std::clamp(evaluate(SplineTrack::Fov, kDefaultFov), kNarrowestFov, kWidestFov);
}

uint32_t CCamera::GetSplineDuration() const {
    const CCameraView* view = FindSplineView(*this);
    return view != nullptr ? view->splineDurationMs : 0;
}

void CCamera::FinishSpline() {
    if (CCameraView* view = FindSplineView(*this)) {
        view->splineTimeMs = static_cast<float>(view->splineDurationMs);
    }
    m_splineProgress = 1.0f;
    m_finishSpline = true;
}
