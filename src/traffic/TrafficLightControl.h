#pragma once

class CEntity;

enum class LightPhase { Go = 0, Changing = 1, Stop = 2 };

class CTrafficLightControl {
public:
    /// What the lights show to pedestrians.
    static LightPhase PhaseFromTimer();
    static void FlagLightControlledLinks();

    /// Lights the lamps of a traffic light for this frame.
    static void DrawLightHeads(CEntity& light);
};
