#pragma once

#include <cstdint>

class CObject;
class CVehicle;
class SceneFrame;

/// Throws the visible element of a vehicle's frame off as a loose object drawn in the vehicle's colours, and hides
/// the vehicle's own. Null, with nothing changed, when the frame shows nothing or no object can be made.
/// The caller gives it its speeds.
CObject* ThrowOffPart(CVehicle& vehicle, SceneFrame* frame, uint32_t lifeMs);
