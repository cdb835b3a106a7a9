#pragma once

class CObject;

/// Lets the ball drift, and the player kick it and keep it up with headers.
void UpdateBeachBall(CObject& ball);
