#pragma once

/// The hospitals and police stations at which the player starts again.
class CRespawnPoints {
public:
    static void Init();
};
