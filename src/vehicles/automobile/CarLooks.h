#pragma once

// The stages of a car's preparation for drawing that have files of their own.

class CAutomobile;

/// Dust, smoke, sparks and skid marks.
void AddTyreEffects(CAutomobile& car);
void AddRainSplashes(const CAutomobile& car);
void AddExhaustFumes(const CAutomobile& car);

/// Sirens and taxi signs.
void ShowRoofLights(const CAutomobile& car);
void ShowHeadAndTailLights(CAutomobile& car);
