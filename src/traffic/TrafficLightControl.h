#pragma once

class CEntity;

class CTrafficLightControl {
public:
    static void FlagLightControlledLinks();

    /// Lights the lamps of a traffic light for this frame.
    static void DrawLightHeads(CEntity& light);
};
