// The street plan, from which the town's models, collision, paths and maps are all drawn.
#pragma once

#include "base/Rect2D.h"
#include "base/Vector.h"

#include <array>
#include <optional>
#include <vector>

namespace sample::city {

/// The centre lines of the streets, from the west and from the south.
constexpr std::array kColumns = {760.0f, 860.0f, 960.0f, 1060.0f, 1160.0f, 1260.0f, 1360.0f};
constexpr std::array kRows = {-1080.0f, -985.0f, -890.0f, -800.0f, -705.0f, -610.0f, -520.0f};
constexpr int kBlocksAcross = kColumns.size() - 1;
constexpr int kBlocksUp = kRows.size() - 1;

constexpr float kKerbLine = 7.5f;      ///< From a street's centre line: a lane, and room to park.
constexpr float kBuildingLine = 12.0f; ///< The far side of the pavement.
constexpr float kKerbHeight = 0.15f;
constexpr float kQuayHeight = 3.0f; ///< Of the lower town's roads above the sea.

/// The sea wall.
constexpr CRect2D kIsland{738.0f, -1120.0f, 1382.0f, -498.0f};

/// Anticlockwise, so that each is that many quarter turns from north.
enum class Compass { North = 0, West = 1, South = 2, East = 3 };
constexpr std::array kCompass = {Compass::North, Compass::West, Compass::South, Compass::East};

CVector2D DirectionOf(Compass compass);
float HeadingOf(Compass compass);
Compass TurnLeft(Compass compass, int quarters = 1);
inline Compass Opposite(Compass compass) {
    return TurnLeft(compass, 2);
}
/// The point that lies so far ahead of `from` and so far to the right.
CVector2D Offset(CVector2D from, Compass facing, float ahead, float right);
/// The rectangle with these two opposite corners.
CRect2D Between(CVector2D a, CVector2D b);

/// Of the road surface. The land rises only northwards, and only between junctions.
float GroundHeight(float y);
/// The lines at which the slope changes, from `south` to `north`, both included.
std::vector<float> SlopeBreaks(float south, float north);
CVector OnRoad(CVector2D point);
CVector OnPavement(CVector2D point);

enum class StreetKind : char {
    TwoWay = '+',
    OneWay = '>',  ///< Two lanes northwards or eastwards.
    DeadEnd = 'd', ///< A road from its start that stops short of its end.
    Footway = '.',
};

struct Junction {
    CVector2D Centre() const { return {kColumns.at(column), kRows.at(row)}; }
    bool HasLights() const;
    /// Whether cars can drive on that arm.
    bool HasRoad(Compass arm) const;

    int column = 0;
    int row = 0;
};

/// From one junction to the next.
struct Street {
    /// `along` counts from the centre of the first junction.
    CVector2D At(float along, float right = 0.0f) const { return Offset(start, direction, along, right); }
    /// Where the carriageway stops; `length` when it runs through.
    float RoadEnd() const;

    CVector2D start;
    Compass direction = Compass::North; ///< North or east.
    float length = 0.0f;
    StreetKind kind = StreetKind::TwoWay;
};

enum class BlockKind : char {
    Terraces = 'T',
    Offices = 'O',
    Villas = 'V',
    Warehouses = 'W',
    ContainerYard = 'Y',
    Park = 'P',
    Square = 'S',
    Hospital = 'H',
    PoliceStation = 'L',
    Garages = 'G',
};

struct Block {
    /// People walk across it, from the middle of each side.
    bool IsOpen() const { return kind == BlockKind::Park || kind == BlockKind::Square; }

    CRect2D plot; ///< Within the pavements.
    BlockKind kind = BlockKind::Terraces;
};

std::optional<Street> FindStreet(Junction junction, Compass arm);
std::vector<Junction> ListJunctions();
std::vector<Street> ListStreets();
/// Row by row from the south-west.
std::vector<Block> ListBlocks();

} // namespace sample::city
