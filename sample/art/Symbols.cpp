/*
 * Builds the pictograms as Shape values without drawing them; callers choose colour, size and rim.
 * Each is laid out on a square of 100 units with y growing downwards, and is assembled by joining
 * (|), cutting (-) and intersecting (&) simple forms. A cut affects only what stands to its left
 * within the same brackets, and minus binds tighter than the bar, so the brackets decide which
 * parts a hole goes through. A few symbols are made from others, so a change to the arrow or the
 * magnifier shows up in several pictures.
 */
#include "sample/art/Symbols.h"

namespace sample::symbol {

// The rear leg starts at {47, 55}, which is also a point of the stroke for trunk and front leg, so
// the two join at the hip.
Shape Runner() {
    return Shape::Circle({60, 24}, 7) | Shape::Stroke({{55, 36}, {47, 55}, {60, 65}, {57, 80}}, 8) |
           Shape::Stroke({{47, 55}, {39, 68}, {25, 68}}, 8) |
           Shape::Stroke({{31, 45}, {40, 35}, {55, 37}, {63, 48}, {75, 47}}, 6);
}

// The bar at 80 is the ground. The gap between it and the foot at 67 is what makes the figure read
// as jumping.
Shape Jumper() {
    return Shape::Circle({54, 21}, 7) | Shape::Stroke({{52, 34}, {48, 52}, {63, 54}, {58, 67}}, 8) |
           Shape::Stroke({{48, 52}, {36, 66}}, 8) | Shape::Stroke({{32, 26}, {41, 36}, {62, 38}, {73, 28}}, 6) |
           Shape::Stroke({{34, 80}, {66, 80}}, 4);
}

// The shoulders are a circle cut off flat at 76 by the intersection. They start at 80 - 27 = 53, 3
// units below the head.
Shape Bust() {
    return Shape::Circle({50, 36}, 14) | (Shape::Circle({50, 80}, 27) & Shape::Box(0, 0, 100, 76));
}

Shape Lady() {
    return Shape::Circle({50, 25}, 8) | Shape::Polygon({{45, 35}, {55, 35}, {67, 66}, {33, 66}}) |
           Shape::Box(42, 60, 48, 83, 2) | Shape::Box(52, 60, 58, 83, 2);
}

// The grooves between the fingers start at 26, above the fist's top at 28, so they are open at the
// upper edge.
Shape Fist() {
    return (Shape::Box(27, 28, 73, 64, 10) | Shape::Box(36, 56, 64, 78, 3)) -
           Shape::Stroke({{39, 26}, {39, 43}}, 2.5f) - Shape::Stroke({{50, 26}, {50, 43}}, 2.5f) -
           Shape::Stroke({{61, 26}, {61, 43}}, 2.5f) - Shape::Stroke({{26, 47}, {52, 47}, {52, 55}, {42, 56}}, 2.5f);
}

// Head and jaw are joined first and cut afterwards. The gaps between the teeth run to 80, past the
// jaw's end at 79, so no sliver is left under them.
Shape Skull() {
    return (Shape::Circle({50, 44}, 25) | Shape::Box(37, 58, 63, 79, 4)) - Shape::Circle({40, 46}, 7) -
           Shape::Circle({60, 46}, 7) - Shape::Polygon({{50, 54}, {54, 62}, {46, 62}}) - Shape::Box(44, 70, 47, 80) -
           Shape::Box(53, 70, 56, 80);
}

Shape Pistol() {
    return Shape::Box(22, 32, 79, 46, 2) | Shape::Polygon({{28, 44}, {45, 44}, {39, 73}, {22, 73}}) |
           Shape::Stroke({{42, 56}, {52, 56}, {55, 46}}, 3) | Shape::Box(72, 28, 76, 34);
}

// The grooves are cut while only the body exists; cap, lever and ring are added after that and
// stay whole.
Shape Grenade() {
    return (Shape::Circle({48, 58}, 20) - Shape::Box(20, 50, 80, 52) - Shape::Box(20, 63, 80, 65) -
            Shape::Box(47, 42, 49, 80)) |
           Shape::Box(41, 26, 55, 40, 2) | Shape::Stroke({{53, 29}, {66, 34}, {74, 54}}, 4) |
           Shape::Ring({34, 29}, 6, 3);
}

// Both stars have nine points, so the hole's tips line up with the outer ones.
Shape Blast() {
    return Shape::Star(kMiddle, 9, 35, 18) - Shape::Star(kMiddle, 9, 14, 7);
}

// Drawn upright and turned as a whole at the end, which keeps the coordinates simple. Gaps of 2
// units under the nose and 3 above the flame keep the parts apart.
Shape Rocket() {
    return (Shape::Box(43, 32, 57, 70, 2) | Shape::Polygon({{50, 14}, {57, 30}, {43, 30}}) |
            Shape::Polygon({{50, 50}, {67, 76}, {33, 76}}) | Shape::Polygon({{45, 79}, {55, 79}, {50, 88}}))
        .Rotated(kMiddle, 45);
}

// The fuse starts at {61, 36}, where the neck ends, and leads to the spark.
Shape Bomb() {
    return Shape::Circle({46, 57}, 21) | Shape::Stroke({{55, 43}, {61, 36}}, 11) |
           Shape::Stroke({{61, 36}, {68, 28}}, 3) | Shape::Star({71, 25}, 6, 9, 4);
}

// The circle of radius 13 is cut from the cross hairs alone. Outside those brackets, the dot of
// radius 4 survives in the gap.
Shape Crosshair() {
    return Shape::Ring(kMiddle, 23, 5) | Shape::Circle(kMiddle, 4) |
           ((Shape::Box(16, 47.5f, 84, 52.5f) | Shape::Box(47.5f, 16, 52.5f, 84)) - Shape::Circle(kMiddle, 13));
}

// Scaling the arrow about {50, 4} both shrinks and lifts it: its height of 26 to 74 becomes about
// 14 to 36, clear of the turret's top at 42.
Shape Turret() {
    return Shape::Box(22, 58, 78, 74, 8) | Shape::Box(34, 42, 60, 56, 5) | Shape::Stroke({{56, 48}, {80, 44}}, 5) |
           ArrowRight().Scaled({50, 4}, 0.45f);
}

Shape Hose() {
    return Shape::Polygon({{20, 62}, {44, 48}, {49, 55}, {28, 75}}) | Shape::Stroke({{53, 44}, {66, 24}}, 4) |
           Shape::Stroke({{56, 47}, {77, 35}}, 4) | Shape::Stroke({{57, 52}, {81, 51}}, 4);
}

Shape Car() {
    return ((Shape::Polygon({{17, 50}, {29, 46}, {37, 33}, {61, 33}, {70, 46}, {83, 50}, {83, 63}, {17, 63}}) -
             Shape::Polygon({{40, 37}, {59, 37}, {65, 46}, {35, 46}})) -
            Shape::Circle({32, 63}, 10) - Shape::Circle({68, 63}, 10)) |
           Shape::Circle({32, 63}, 7.5f) | Shape::Circle({68, 63}, 7.5f);
}

Shape Bike() {
    return Shape::Ring({28, 62}, 10, 5) | Shape::Ring({72, 62}, 10, 5) |
           Shape::Stroke({{72, 62}, {62, 35}, {55, 33}}, 4) |
           Shape::Polygon({{24, 43}, {46, 46}, {54, 40}, {65, 43}, {54, 63}, {42, 63}});
}

// The window reaches to 82, beyond the cabin's edge at 80, so it opens at the nose and leaves no
// thin wall there.
Shape Helicopter() {
    return (Shape::Box(42, 39, 80, 63, 12) - Shape::Box(64, 43, 82, 51)) |
           Shape::Polygon({{17, 37}, {23, 45}, {46, 45}, {46, 55}, {18, 50}}) |
           Shape::Stroke({{32, 30}, {80, 30}}, 3.5f) | Shape::Box(54, 30, 59, 42) |
           Shape::Stroke({{44, 71}, {74, 71}, {78, 68}}, 3.5f) | Shape::Box(51, 60, 54, 71) |
           Shape::Box(65, 60, 68, 71);
}

// The brackets limit the window to the cabin; the hull and the wave below are left alone.
Shape Boat() {
    return Shape::Polygon({{18, 52}, {84, 48}, {71, 66}, {23, 66}}) |
           (Shape::Polygon({{33, 34}, {55, 34}, {64, 50}, {33, 52}}) - Shape::Box(44, 38, 54, 46)) |
           Shape::Stroke({{26, 73}, {36, 76}, {46, 73}, {56, 76}, {68, 73}}, 3);
}

Shape Plane() {
    return Shape::Box(45, 16, 55, 78, 5) |
           Shape::Polygon({{50, 34}, {83, 56}, {83, 61}, {50, 52}, {17, 61}, {17, 56}}) |
           Shape::Polygon({{50, 68}, {64, 81}, {36, 81}});
}

Shape Throttle() {
    return Shape::Box(37, 19, 63, 81, 7) - Shape::Box(43, 28, 47, 72, 2) - Shape::Box(53, 28, 57, 72, 2);
}

// The four slots are mirrored about 50: 32 to 37 against 63 to 68, and 42 to 47 against 53 to 58.
Shape BrakePedal() {
    return (Shape::Box(23, 40, 77, 72, 7) - Shape::Box(32, 47, 37, 65, 2) - Shape::Box(42, 47, 47, 65, 2) -
            Shape::Box(53, 47, 58, 65, 2) - Shape::Box(63, 47, 68, 65, 2)) |
           Shape::Box(45, 22, 55, 42);
}

// The two arcs span 84 degrees each, centred on 0 at the right and 180 at the left.
Shape Handbrake() {
    return Shape::Ring(kMiddle, 21, 5) | Shape::Arc(kMiddle, 31, -42, 42, 4) | Shape::Arc(kMiddle, 31, 138, 222, 4) |
           Shape::Stroke({{50, 39}, {50, 52}}, 6) | Shape::Circle({50, 61}, 3.5f);
}

Shape Horn() {
    return Shape::Polygon({{30, 46}, {48, 44}, {62, 30}, {62, 70}, {48, 56}, {30, 54}}) | Shape::Circle({26, 50}, 9) |
           Shape::Arc({58, 50}, 13, -40, 40, 3.5f) | Shape::Arc({58, 50}, 22, -40, 40, 3.5f);
}

Shape FilmCamera() {
    return Shape::Box(22, 44, 62, 72, 4) | Shape::Polygon({{62, 58}, {79, 46}, {79, 70}}) |
           Shape::Ring({33, 33}, 7, 5) | Shape::Ring({52, 33}, 7, 5);
}

// A ring is cut out rather than a disc, so the lens stays solid inside it.
Shape PhotoCamera() {
    return (Shape::Box(21, 35, 79, 72, 5) | Shape::Box(38, 27, 60, 40, 3)) - Shape::Ring({50, 53}, 11, 4);
}

Shape Phone() {
    return (Shape::Box(35, 28, 65, 81, 5) - Shape::Box(40, 35, 60, 52, 1) - Shape::Box(40, 58, 60, 61) -
            Shape::Box(40, 65, 60, 68) - Shape::Box(40, 72, 60, 75)) |
           Shape::Box(56, 17, 61, 30, 2);
}

// The corner radius of 13 is half the height of 26, which makes the ends round. The intersection
// fills the left half only, and turning comes last so that the dividing line tilts along with the
// outline.
Shape Pill() {
    return (Shape::Box(20, 37, 80, 63, 13).Outline(4) | (Shape::Box(20, 37, 80, 63, 13) & Shape::Box(0, 0, 50, 100)))
        .Rotated(kMiddle, -45);
}

// The handle is the upper half of a circle, from 180 to 360 degrees, with both ends on the rim at
// 44.
Shape Basket() {
    return (Shape::Polygon({{23, 44}, {77, 44}, {69, 74}, {31, 74}}) - Shape::Box(38, 52, 42, 67) -
            Shape::Box(48, 52, 52, 67) - Shape::Box(58, 52, 62, 67)) |
           Shape::Arc({50, 44}, 17, 180, 360, 4);
}

Shape Bullion() {
    return Shape::Polygon({{24, 54}, {44, 54}, {48, 70}, {19, 70}}) |
           Shape::Polygon({{56, 54}, {76, 54}, {81, 70}, {52, 70}}) |
           Shape::Polygon({{40, 34}, {60, 34}, {65, 50}, {35, 50}});
}

// As in the camera, cutting a ring leaves a solid disc in the middle.
Shape Banknote() {
    return Shape::Box(19, 33, 81, 67, 3) - Shape::Ring(kMiddle, 9, 4) - Shape::Circle({29, 50}, 3) -
           Shape::Circle({71, 50}, 3);
}

// Both hands are one stroke that bends at {50, 51}, so they always meet.
Shape Clock() {
    return Shape::Ring(kMiddle, 27, 6) | Shape::Stroke({{50, 33}, {50, 51}, {62, 58}}, 5);
}

// The door runs to 77, past the wall's foot at 75, so it is open at the bottom.
Shape House() {
    return Shape::Polygon({{50, 20}, {81, 49}, {72, 49}, {72, 75}, {28, 75}, {28, 49}, {19, 49}}) -
           Shape::Box(44, 55, 57, 77);
}

Shape Flag() {
    return Shape::Stroke({{33, 24}, {33, 79}}, 5) | Shape::Polygon({{33, 23}, {77, 38}, {33, 54}});
}

Shape Shirt() {
    return Shape::Polygon(
               {{38, 26}, {62, 26}, {81, 40}, {73, 51}, {66, 46}, {66, 76}, {34, 76}, {34, 46}, {27, 51}, {19, 40}}) -
           Shape::Circle({50, 24}, 8);
}

Shape SprayCan() {
    return Shape::Box(33, 37, 57, 80, 5) | Shape::Box(40, 25, 50, 35, 1) |
           Shape::Polygon({{54, 29}, {74, 21}, {74, 39}});
}

// Symmetrical about the line y = 50. Turret, Exchange and Exit scale this shape, and their offsets
// are worked out from its extent of 24 to 79 across and 26 to 74 down.
Shape ArrowRight() {
    return Shape::Polygon({{24, 42}, {50, 42}, {50, 26}, {79, 50}, {50, 74}, {50, 58}, {24, 58}});
}

Shape Chevrons() {
    return Shape::Stroke({{30, 31}, {47, 50}, {30, 69}}, 8) | Shape::Stroke({{53, 31}, {70, 50}, {53, 69}}, 8);
}

// The second arrow is mirrored about x = 50 to point left. After scaling, the upper one covers
// about 21 to 50 and the lower one 50 to 79, so they meet at the middle without overlapping.
Shape Exchange() {
    return ArrowRight().Scaled({55, 14}, 0.6f) | ArrowRight().Mirrored(50).Scaled({45, 86}, 0.6f);
}

// The frame is open on the right between 36 and 64, and the arrow leaves through that gap: scaled
// about {84, 50}, its shaft is about 44 to 56 high and its head starts near 59.5, outside the
// frame.
Shape Exit() {
    return Shape::Stroke({{52, 36}, {52, 26}, {26, 26}, {26, 74}, {52, 74}, {52, 64}}, 5) |
           ArrowRight().Scaled({84, 50}, 0.72f);
}

Shape Tick() {
    return Shape::Stroke({{28, 52}, {43, 67}, {73, 34}}, 10);
}

Shape Pause() {
    return Shape::Box(33, 28, 45, 72, 2) | Shape::Box(55, 28, 67, 72, 2);
}

// Each line is centred on its bullet: 31 to 37 on 34, 47 to 53 on 50, 63 to 69 on 66.
Shape Legend() {
    return Shape::Circle({30, 34}, 5) | Shape::Circle({30, 50}, 5) | Shape::Circle({30, 66}, 5) |
           Shape::Box(41, 31, 75, 37, 2) | Shape::Box(41, 47, 75, 53, 2) | Shape::Box(41, 63, 75, 69, 2);
}

// The bar is centred on the lens at {45, 45}, so ZoomIn can make a plus just by adding an upright
// bar.
Shape ZoomOut() {
    return Shape::Ring({45, 45}, 19, 5) | Shape::Stroke({{60, 60}, {73, 73}}, 8) | Shape::Box(35, 42.5f, 55, 47.5f);
}

Shape ZoomIn() {
    return ZoomOut() | Shape::Box(42.5f, 35, 47.5f, 55);
}

Shape Action() {
    return Shape::Star(kMiddle, 5, 33, 14);
}

} // namespace sample::symbol
