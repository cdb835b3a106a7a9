#pragma once

#include "base/RgbaColour.h"
#include "base/Vector.h"

#include <cstdint>

/// Lamp faces of the traffic lights, handed in during the frame and drawn and emptied by the 3D pass.
class CLightPanels {
public:
    enum Type : uint8_t { Green = 1, Amber = 2, Red = 3, OwnColour = 12 };

    /// Empties the list, at level start.
    static void Clear();
    /// For this frame only. Vehicle lamp types 4 to 11 and panels beyond 60 units are refused.
    static void Add(const CVector& position, const CVector& axis1, const CVector& axis2, const CVector& axis3, int type,
                    RgbaColour colour = {255, 255, 255});
    static void Render();

    static int Count();
};

/// Coloured or textured four-cornered shapes, such as the walk signals, for this frame only.
class CWorldQuads {
public:
    enum Type : uint8_t { Textured = 1, Plain = 2 };

    struct Corner {
        CVector position;
        float u = 0.0f;
        float v = 0.0f;
    };

    static void Clear();
    /// Dimmed beyond half the draw distance, refused beyond it.
    static void Add(const Corner& c0, const Corner& c1, const Corner& c2, const Corner& c3, int type, RgbaColour colour,
                    float drawDistance);
    static void Render();

    static int Count();
    /// The stored colour of quad `index`, after the dimming.
    static RgbaColour ColourOf(int index);
};
