#pragma once

#include <cstdint>

class CPhysical;
struct CCollisionContact;

/// What comes of running into a resting entity.
enum class WakeResult : uint8_t {
    Woken,     ///< It is free to move now; the impulses have yet to be exchanged.
    StoodFast, ///< It threw the body back.
    NoEffect,  ///< It broke, or it is still at rest and nothing was pushed.
};

WakeResult HitRestingEntity(CPhysical& body, CPhysical& resting, const CCollisionContact& contact, float& impulseOnBody,
                            float& impulseOnResting);
