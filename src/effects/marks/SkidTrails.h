#pragma once

/// The marks that tyres leave.
class CSkidTrails {
public:
    static void Init();
    static void Update();
    static void Render();
};
