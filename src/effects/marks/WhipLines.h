#pragma once

/// Springy aerials on vehicles.
class CWhipLines {
public:
    static void Init();
    static void Update();
    static void Render();
};
