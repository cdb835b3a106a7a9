#pragma once

/// The grenades, rockets and bottles in flight.
class CProjectileList {
public:
    static constexpr int kEveryDetonator = -1;

    static void RemoveAll();
    /// Sets off the remote grenades of one detonation id.
    static void DetonateRemote(int id);
};
