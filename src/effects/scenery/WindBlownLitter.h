#pragma once

/// Paper and leaves in the streets.
class CWindBlownLitter {
public:
    static void Init();
    static void Update();
    static void Render();
    static void SetVisible(bool on);
};
