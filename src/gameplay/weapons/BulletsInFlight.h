#pragma once

#include <array>
#include <cstdint>

#include "base/Matrix.h"
#include "base/Vector.h"
#include "gameplay/weapons/WeaponType.h"
#include "world/PointerWatch.h"

class CEntity;

/// A shot that takes several frames to arrive.
struct CBullet {
    WeaponType weaponType = WeaponType::Colt45;
    WatchedPtr<CEntity> owner;                ///< The shooter; null once it is gone or a dead ped.
    float expiryTime = 0.0f;                  ///< Game ms; it makes one more move after this.
    bool active = false;                      ///< In flight.
    CVector position{0.0f, 0.0f, 0.0f, 1.0f}; ///< Where it is now.
    CVector velocity{0.0f, 0.0f, 0.0f, 1.0f}; ///< Units per time step.
    int16_t damage = 0;                       ///< Done to whatever it meets.
};

/// The sniper's bullets, moving through the world a stretch each frame.
class CBulletsInFlight {
public:
    static constexpr int kMaxBullets = 100;

    static void Init();
    static void Update();
    /// `strongHit` quadruples the weapon's damage. False when every record is in flight.
    static bool Add(CEntity* owner, WeaponType weapon, const CVector& position, const CVector& velocity,
                    bool strongHit);
    /// Whether this frame's sniper bullet passed through the box; its bounds count as inside.
    static bool AnyInBox(float minX, float maxX, float minY, float maxY, float minZ, float maxZ);

    static const CBullet& Get(int index) { return s_bullets[index]; }
    /// The stretch that a sniper bullet covered in this frame; only meaningful while `HasSniperSegment`.
    static bool HasSniperSegment() { return s_sniperSegmentSet; }
    static const CVector& SniperSegmentStart() { return s_sniperStart; }
    static const CVector& SniperSegmentEnd() { return s_sniperEnd; }

private:
    static inline std::array<CBullet, kMaxBullets> s_bullets{};
    static inline bool s_sniperSegmentSet = false;
    static inline CVector s_sniperStart{0.0f, 0.0f, 0.0f, 1.0f};
    static inline CVector s_sniperEnd{0.0f, 0.0f, 0.0f, 1.0f};
};

/// The point in the frame of the matrix, with w = 1.
void TransformPointByMatrix(CVector& out, const CMatrix& matrix, const CVector& point);
