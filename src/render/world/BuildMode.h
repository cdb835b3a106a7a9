#pragma once

/// Makes this run one that builds the level files instead of showing the city. Call it before any model is read.
void SetWorldBuildMode(bool on);
bool IsWorldBuildMode();
