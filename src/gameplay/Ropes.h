#pragma once

/// The ropes on which the police come down from a helicopter.
class CRopes {
public:
    static void Initialise();
    static void Update();
    static void Render();
};
