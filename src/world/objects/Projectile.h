#pragma once

#include "world/objects/Object.h"

/// A grenade, bottle or rocket in flight. The projectile list creates, steers and deletes it.
class CProjectile : public CObject {
public:
    CProjectile(int model, bool isInert) : inert(isInert) {
        InitAsThrown(model);
        ownerKind = ObjectOwnerKind::System;
    }

    bool inert = false; ///< A rocket that does not explode, unless a vehicle fired it.
};
