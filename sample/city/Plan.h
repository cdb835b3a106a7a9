// The street plan, from which the town's models, collision, paths and maps are all drawn.
#pragma once

#include "base/Rect2D.h"
#include "base/Vector.h"

#include <array>
#include <optional>
#include <span>
#include <string_view>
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

/// Across the water to the west, the second level: a smaller grid, all of it on the flat at the quays' height.
constexpr std::array kDistrictColumns = {250.0f, 340.0f, 430.0f};
constexpr std::array kDistrictRows = {-985.0f, -895.0f, -805.0f, -715.0f};
constexpr CRect2D kDistrictIsland{228.0f, -1007.0f, 452.0f, -693.0f};

/// The bridge carries the district's southern street east to the west end of the town's second street.
constexpr float kBridgeRow = -985.0f;
/// Its deck over the water, pavements included.
constexpr CRect2D kBridgeDeck{kDistrictIsland.right, kBridgeRow - 12.0f, kIsland.left, kBridgeRow + 12.0f};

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

/// A grid of streets and the drawing of what lies between them.
struct StreetPlan {
    int BlocksAcross() const { return static_cast<int>(columns.size()) - 1; }
    int BlocksUp() const { return static_cast<int>(rows.size()) - 1; }

    std::span<const float> columns;            ///< The centre lines of the streets, from the west.
    std::span<const float> rows;               ///< From the south.
    std::span<const std::string_view> drawing; ///< North is up; see `Plan.cpp`.
};

extern const StreetPlan kTownPlan;
extern const StreetPlan kDistrictPlan;

struct Junction {
    CVector2D Centre() const { return {plan->columns[column], plan->rows[row]}; }
    bool HasLights() const;
    /// Whether cars can drive on that arm.
    bool HasRoad(Compass arm) const;
    bool operator==(const Junction& other) const = default;

    int column = 0;
    int row = 0;
    const StreetPlan* plan = &kTownPlan;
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

/// The bridge is found from the junctions at its ends, but is listed with no plan's streets.
std::optional<Street> FindStreet(Junction junction, Compass arm);
Street BridgeStreet();
std::vector<Junction> ListJunctions(const StreetPlan& plan = kTownPlan);
std::vector<Street> ListStreets(const StreetPlan& plan = kTownPlan);
/// Row by row from the south-west.
std::vector<Block> ListBlocks(const StreetPlan& plan = kTownPlan);

} // namespace sample::city
