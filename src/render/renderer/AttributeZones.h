#pragma once

/// Boxes of the map that change how the camera and the renderer behave inside them.
class CAttributeZones {
public:
    static void AddZone(float minX, float maxX, float minY, float maxY, float minZ, float maxZ, int flags, int extra);
};
