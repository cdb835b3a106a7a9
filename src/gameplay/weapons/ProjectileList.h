#pragma once

class CObject;

/// The grenades, rockets and bottles in flight.
class CProjectileList {
public:
    static constexpr int kEveryDetonator = -1;

    static void RemoveAll();
    /// If the object is a projectile in flight, ends that and deletes it.
    static bool RemoveObject(CObject* object);
    /// Sets off the remote grenades of one detonation id.
    static void DetonateRemote(int id);
};
