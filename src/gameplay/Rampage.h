#pragma once

/// A timed killing spree.
class CRampage {
public:
    static void Init();
    static void Update();
    static void DrawHud();
};
