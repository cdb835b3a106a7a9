#pragma once

#include "base/Vector.h"

#include <cstdint>

class CEntity;

/// Scenery that moves by itself (a lighthouse beam, a radar, fans, a blimp), the aircraft that circle high over the
/// city and the chains that planes drag. Also sets up and steps the scrolling boards.
class CWorldMovers {
public:
    static constexpr int kMaxMovers = 48;
    static constexpr int kChains = 5;
    static constexpr int kChainPoints = 8;

    enum class MoverType : int16_t { None = 0, Lighthouse = 1, Radar = 2, Fan = 3, Blimp = 4 };

    static void Init();
    /// Parks every chain below the world.
    static void InitChains();
    static void Update();
    /// The three circling aircraft: their places, trails and lights.
    static void UpdateAircraft();
    /// A plane that drags chain `chain` (0 to 4) puts its anchor here in every frame.
    static void SetChainAnchor(const CVector& position, int chain);
    static void RenderChain(int chain);

    static int CountMovers();
    static int CountActive();
    static MoverType TypeOf(const CEntity& entity);
    /// Point `point` of chain `chain`; the origin for numbers out of range.
    static CVector ChainPoint(int chain, int point);

    static inline int32_t scriptValue = 0; ///< Set by the mission script, and read by nothing.
};

/// The vapour trails behind aircraft: a point every two seconds, each fading out over thirty.
class CPlaneTrails {
public:
    static constexpr int kTrails = 6;
    static constexpr int kPoints = 16;

    static void Clear();
    /// Trails 0 to 2 are the path planes', 3 to 5 those of the circling aircraft.
    static void RecordPoint(const CVector& position, int trail);
    static void RenderAll();

    static int CountPoints(int trail);
};
