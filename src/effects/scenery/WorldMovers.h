#pragma once

/// Scenery that moves: boards, banners and trails.
class CWorldMovers {
public:
    static void Init();
    static void Update();
};
