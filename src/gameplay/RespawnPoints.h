#pragma once

#include <array>
#include <cstdint>

#include "base/Vector.h"

/// A place to start again from, and the way to face there.
struct RespawnPoint {
    CVector position{0.0f, 0.0f, 0.0f, 1.0f};
    float heading = 0.0f; ///< Degrees.
};

/// The hospitals and police stations at which the player starts again.
class CRespawnPoints {
public:
    static constexpr int kMaxPoints = 8;
    /// Points farther than this from where he fell are not chosen: 4,000 units, squared.
    static constexpr float kMaxDistanceSq = 16'000'000.0f;

    /// Counts 0, override dropped, both fade-ins on, both levels free.
    static void Init();
    // Headings are degrees. A ninth point of a kind is ignored.
    static void AddHospital(const CVector& position, float heading);
    static void AddPolice(const CVector& position, float heading);
    /// The next search of either kind answers this, once.
    static void SetOverride(const CVector& position, float heading);
    static void ClearOverride();
    /// Where he comes back after a death.
    static RespawnPoint FindHospital(const CVector& position);
    /// Where he comes back after an arrest or a failure.
    static RespawnPoint FindPolice(const CVector& position);

    static inline std::array<RespawnPoint, kMaxPoints> hospitals;
    static inline std::array<RespawnPoint, kMaxPoints> policeStations;
    static inline uint16_t numHospitals = 0; ///< 0 to 8.
    static inline uint16_t numPolice = 0;    ///< 0 to 8.
    static inline bool overrideSet = false;  ///< A one-shot point is waiting.
    static inline RespawnPoint overridePoint;
    static inline bool fadeInAfterDeath = true;  ///< The restart ends with the screen fading in.
    static inline bool fadeInAfterArrest = true; ///< Likewise after an arrest or a failure.
    static inline uint8_t hospitalLevel = 0;     ///< 1 to 4 keeps the search in that level; 0 follows the position.
    static inline uint8_t policeLevel = 0;
};
