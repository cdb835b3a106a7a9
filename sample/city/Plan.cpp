/*
 * Turns two character drawings into junctions, streets and blocks, and gives the height of the
 * ground under them. The drawings are read through one function that counts in half blocks: even
 * and even is a junction, odd and odd a block, and one of each a street. Streets are worked out
 * afresh at each request, with their start at the south or west end, so asking from either end
 * yields the same street. The bridge is in neither drawing and is put in when a junction's arm is
 * looked up.
 */
#include "sample/city/Plan.h"

#include "base/MathUtil.h"

#include <algorithm>
#include <string_view>

namespace sample::city {
namespace {

// North is up. Junctions are 'o', or '*' with traffic lights; between them stand the letters of `StreetKind`, and
// between those the letters of `BlockKind`.
constexpr std::string_view kTownDrawing[] = {
    "o+o+o+o+o+o+o", //
    "+V+VdV+V.V+V+", //
    "o+o+o+o+o+o+o", //
    "+V+T+T+T+T+V+", //
    "o+o+*+*+*+o+o", //
    "+T+H+O+O>T+T+", //
    "o+*+*+*+o+*+o", //
    "+T+P.P+O>L+T+", //
    "o+o+o+*+o+o+o", //
    "+T+T+S+T+T+G+", //
    "o+o+*+*+*+o+o", //
    "+W+T.T+T+Y+W+", //
    "o+o+o+*+o+o+o", //
};

// The district across the bridge, which lands at its south-east corner.
constexpr std::string_view kDistrictDrawing[] = {
    "o+o+o", //
    "+V+P+", //
    "o+*+o", //
    "+T+O+", //
    "o+*+o", //
    "+W+T+", //
    "o+o+o", //
};
constexpr char kLitJunction = '*';

constexpr Junction kBridgeWest{2, 0, &kDistrictPlan};
constexpr Junction kBridgeEast{0, 1, &kTownPlan};

/// Of each row's street above the quay.
constexpr std::array<float, kRows.size()> kRowRises = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 7.0f, 9.0f};
constexpr float kDeadEndShare = 0.62f;

/// Both count in half blocks from the south-west corner.
char PlanAt(const StreetPlan& plan, int across, int up) {
    const int line = 2 * plan.BlocksUp() - up;
    return line >= 0 && up >= 0 && across >= 0 && across <= 2 * plan.BlocksAcross() ? plan.drawing[line][across] : ' ';
}

/// The street that the plan's drawing shows on that arm.
std::optional<Street> FindDrawnStreet(Junction junction, Compass arm) {
    const CVector2D step = DirectionOf(arm);
    const Junction other{junction.column + static_cast<int>(step.x), junction.row + static_cast<int>(step.y),
                         junction.plan};
    // The sum of two neighbours' indices is twice their midpoint: columns 2 and 2 with rows 3 and
    // 4 give across 4, up 7. The neighbour may lie off the grid, so its centre must not be asked
    // for until the letter is known not to be a blank.
    const char letter = PlanAt(*junction.plan, junction.column + other.column, junction.row + other.row);
    if (letter == ' ') {
        return std::nullopt;
    }
    const bool startsHere = arm == Compass::North || arm == Compass::East;
    return Street{(startsHere ? junction : other).Centre(), startsHere ? arm : Opposite(arm),
                  Distance(junction.Centre(), other.Centre()), static_cast<StreetKind>(letter)};
}

} // namespace

const StreetPlan kTownPlan{kColumns, kRows, kTownDrawing};
const StreetPlan kDistrictPlan{kDistrictColumns, kDistrictRows, kDistrictDrawing};

CVector2D DirectionOf(Compass compass) {
    constexpr CVector2D kDirections[] = {{0.0f, 1.0f}, {-1.0f, 0.0f}, {0.0f, -1.0f}, {1.0f, 0.0f}};
    return kDirections[static_cast<int>(compass)];
}

float HeadingOf(Compass compass) {
    return DegToRad(90.0f * static_cast<float>(compass));
}

Compass TurnLeft(Compass compass, int quarters) {
    // The mask wraps both ways: East, 3, plus 1 gives 4 & 3 = 0, North, and a negative count turns
    // right.
    return static_cast<Compass>((static_cast<int>(compass) + quarters) & 3);
}

CVector2D Offset(CVector2D from, Compass facing, float ahead, float right) {
    return from + DirectionOf(facing) * ahead - DirectionOf(TurnLeft(facing)) * right;
}

CRect2D Between(CVector2D a, CVector2D b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

float GroundHeight(float y) {
    size_t row = 0;
    while (row + 2 < kRows.size() && y > kRows[row + 1]) {
        ++row;
    }
    // The slope runs from building line to building line, so the cross streets stay level. At y
    // -657.5 the row is 4, the foot -693 and the head -622, so the share is 0.5 and the height 3 +
    // 3.5 = 6.5. The clamp holds points beyond the grid at the height of its edge.
    const float foot = kRows[row] + kBuildingLine;
    const float share = std::clamp((y - foot) / (kRows[row + 1] - kBuildingLine - foot), 0.0f, 1.0f);
    return kQuayHeight + Lerp(kRowRises[row], kRowRises[row + 1], share);
}

std::vector<float> SlopeBreaks(float south, float north) {
    std::vector<float> breaks = {south};
    for (size_t row = 0; row + 1 < kRows.size(); ++row) {
        for (const float y : {kRows[row] + kBuildingLine, kRows[row + 1] - kBuildingLine}) {
            // Flat strips add no lines. From -710 to -600 the result is -710, -693, -622, -600, in
            // rising order because the rows rise.
            if (kRowRises[row] != kRowRises[row + 1] && y > south && y < north) {
                breaks.push_back(y);
            }
        }
    }
    breaks.push_back(north);
    return breaks;
}

CVector OnRoad(CVector2D point) {
    return {point, GroundHeight(point.y)};
}

CVector OnPavement(CVector2D point) {
    return {point, GroundHeight(point.y) + kKerbHeight};
}

bool Junction::HasLights() const {
    return PlanAt(*plan, 2 * column, 2 * row) == kLitJunction;
}

bool Junction::HasRoad(Compass arm) const {
    const std::optional<Street> street = FindStreet(*this, arm);
    // A street met at its start needs any road at all; one met at its end needs the road to reach
    // the kerb there. A dead end 90 long stops at 55.8, short of 82.5, so only its first junction
    // has a road on that arm.
    return street && street->RoadEnd() > (street->direction == arm ? 0.0f : street->length - kKerbLine);
}

float Street::RoadEnd() const {
    if (kind == StreetKind::Footway) {
        return 0.0f;
    }
    return kind == StreetKind::DeadEnd ? length * kDeadEndShare : length;
}

std::optional<Street> FindStreet(Junction junction, Compass arm) {
    if ((junction == kBridgeWest && arm == Compass::East) || (junction == kBridgeEast && arm == Compass::West)) {
        return BridgeStreet();
    }
    return FindDrawnStreet(junction, arm);
}

Street BridgeStreet() {
    return {kBridgeWest.Centre(), Compass::East, Distance(kBridgeWest.Centre(), kBridgeEast.Centre())};
}

std::vector<Junction> ListJunctions(const StreetPlan& plan) {
    std::vector<Junction> junctions;
    for (int row = 0; row <= plan.BlocksUp(); ++row) {
        for (int column = 0; column <= plan.BlocksAcross(); ++column) {
            // The junction keeps a pointer to the plan, which must therefore outlive it.
            junctions.push_back({column, row, &plan});
        }
    }
    return junctions;
}

std::vector<Street> ListStreets(const StreetPlan& plan) {
    std::vector<Street> streets;
    for (const Junction& junction : ListJunctions(plan)) {
        for (const Compass arm : {Compass::North, Compass::East}) {
            // Taking only two arms lists each street once, and the drawn lookup, unlike
            // FindStreet, leaves out the bridge.
            if (const std::optional<Street> street = FindDrawnStreet(junction, arm)) {
                streets.push_back(*street);
            }
        }
    }
    return streets;
}

std::vector<Block> ListBlocks(const StreetPlan& plan) {
    std::vector<Block> blocks;
    for (int row = 0; row < plan.BlocksUp(); ++row) {
        for (int column = 0; column < plan.BlocksAcross(); ++column) {
            const CRect2D whole(plan.columns[column], plan.rows[row], plan.columns[column + 1], plan.rows[row + 1]);
            blocks.push_back(
                {whole.Grown(-kBuildingLine), static_cast<BlockKind>(PlanAt(plan, 2 * column + 1, 2 * row + 1))});
        }
    }
    return blocks;
}

} // namespace sample::city
