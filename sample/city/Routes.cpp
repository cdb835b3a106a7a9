// The fixed routes round the town: the elevated railway on its viaduct, the line under the town, the harbour
// ferry's loop and the airliners' circuit.
#include "base/StringUtil.h"
#include "sample/Bundle.h"
#include "sample/city/Topics.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace sample::city {
namespace {

constexpr float kSeaBed = -6.0f;
constexpr float kViaductTop = 16.0f; ///< Above the highest land, so that it clears the sea wall everywhere.
constexpr float kDeckThickness = 0.8f;
constexpr float kDeckHalfWidth = 3.2f;
constexpr float kRailGauge = 0.75f; ///< From the track's centre to each rail.
constexpr float kPierSpacing = 32.0f;
constexpr float kPierHalfSide = 1.1f;
/// The game sets the elevated line this far to the right of the points in its file.
constexpr float kTrackSideShift = 0.9f;

// Where the trains stand: their distances along each loop are fixed by the timetable.
constexpr float kElevatedStations[] = {873.0f, 1522.0f, 2481.0f};
constexpr float kPlatformHalfLength = 24.0f; ///< A train of two carriages stands 40 long.
constexpr float kPlatformWidth = 3.5f;

constexpr Finish kViaductStone{texture::kMasonry, {186, 178, 164}, 4.0f};
constexpr Finish kDeck{texture::kPlain, {120, 118, 112}};
constexpr Finish kRail{texture::kPlain, kIron};
constexpr Finish kPlatform{texture::kPaving, {226, 214, 196}, 2.0f};
constexpr Finish kCanopy{texture::kPlain, {42, 136, 140}};

/// The elevated line's loop, a little outside the sea wall, with cut corners; anticlockwise from the south side.
std::vector<CVector2D> ElevatedLine() {
    constexpr float kWest = 724.0f;
    constexpr float kEast = 1396.0f;
    constexpr float kSouth = -1180.0f;
    constexpr float kNorth = -484.0f;
    constexpr float kCorner = 40.0f;
    return {{1060.0f, kSouth},         {kEast - kCorner, kSouth}, {kEast, kSouth + kCorner},
            {kEast, kNorth - kCorner}, {kEast - kCorner, kNorth}, {kWest + kCorner, kNorth},
            {kWest, kNorth - kCorner}, {kWest, kSouth + kCorner}, {kWest + kCorner, kSouth}};
}

/// The line under the town runs deep below the streets, out and back under three of the avenues.
std::vector<CVector2D> UndergroundLine() {
    constexpr float kWest = 760.0f;
    constexpr float kEast = 1360.0f;
    constexpr float kSouth = -1100.0f;
    constexpr float kNorth = -530.0f;
    constexpr float kFingerEnd = -1000.0f;
    return {{kWest, kSouth},       {kEast, kSouth},       {kEast, kNorth},   {1200.0f, kNorth},
            {1200.0f, kFingerEnd}, {1130.0f, kFingerEnd}, {1130.0f, kNorth}, {1000.0f, kNorth},
            {1000.0f, kFingerEnd}, {930.0f, kFingerEnd},  {930.0f, kNorth},  {kWest, kNorth}};
}
constexpr float kUndergroundDepth = -12.0f;

/// The ferry crosses the harbour mouth and turns back at each end, where it stops.
std::vector<CVector2D> FerryLoop() {
    return {{1000.0f, -1230.0f}, {1300.0f, -1230.0f}, {1400.0f, -1260.0f}, {1300.0f, -1290.0f},
            {800.0f, -1290.0f},  {700.0f, -1260.0f},  {800.0f, -1230.0f}};
}

/// The airliners take off eastwards from a strip far out to the south, climb over the town, sweep round the north
/// and west of the map and come back to land. Points below 14 are on the ground.
std::vector<CVector> FlightCircuit() {
    return {{-400.0f, -1900.0f, 0.0f},   {1000.0f, -1900.0f, 0.0f},   {1100.0f, -1890.0f, 30.0f},
            {1450.0f, -1600.0f, 120.0f}, {1350.0f, -1200.0f, 160.0f}, {1100.0f, -800.0f, 160.0f},
            {1100.0f, -200.0f, 160.0f},  {900.0f, 600.0f, 160.0f},    {200.0f, 1200.0f, 160.0f},
            {-700.0f, 1300.0f, 160.0f},  {-1500.0f, 800.0f, 160.0f},  {-1900.0f, -100.0f, 140.0f},
            {-1950.0f, -1300.0f, 90.0f}, {-1800.0f, -1750.0f, 40.0f}, {-1500.0f, -1895.0f, 16.0f},
            {-1400.0f, -1900.0f, 0.0f}};
}

std::string FormatPath(const std::vector<CVector>& points) {
    std::string text = FormatString("%zu\n", points.size());
    for (const CVector& point : points) {
        text += FormatString("%.3f %.3f %.3f\n", point.x, point.y, point.z);
    }
    return text;
}

std::vector<CVector> AtHeight(const std::vector<CVector2D>& line, float z) {
    std::vector<CVector> points;
    for (const CVector2D& point : line) {
        points.emplace_back(point, z);
    }
    return points;
}

float LoopLength(const std::vector<CVector2D>& line) {
    float length = 0.0f;
    for (size_t k = 0; k < line.size(); ++k) {
        length += (line[(k + 1) % line.size()] - line[k]).Length();
    }
    return length;
}

/// The point at a distance along the loop, and the direction of travel there.
std::pair<CVector2D, CVector2D> AlongLoop(const std::vector<CVector2D>& line, float distance) {
    for (size_t k = 0;; k = (k + 1) % line.size()) {
        const CVector2D from = line[k];
        const CVector2D to = line[(k + 1) % line.size()];
        const float length = (to - from).Length();
        if (distance <= length) {
            const CVector2D direction = (to - from) / length;
            return {from + direction * distance, direction};
        }
        distance -= length;
    }
}

CVector2D RightOf(CVector2D direction) {
    return {direction.y, -direction.x};
}

/// A slab of the viaduct's deck with its two rails, from `from` to `to` along the track's centre line.
void BuildDeck(Town& town, CVector2D from, CVector2D to) {
    const CVector2D middle = (from + to) / 2.0f;
    Mason mason(town, {middle, 0.0f});
    const CVector2D along = (to - from).Normalised();
    const CVector2D across = RightOf(along);
    const auto corner = [&](CVector2D point, float side, float z) {
        return CVector(point - middle + across * side, z);
    };
    const float top = kViaductTop;
    const float bottom = kViaductTop - kDeckThickness;
    const float w = kDeckHalfWidth;
    mason.Shell(kDeck).AddQuad(corner(from, -w, top), corner(from, w, top), corner(to, w, top), corner(to, -w, top));
    mason.Shell(kViaductStone)
        .AddQuad(corner(from, w, bottom), corner(to, w, bottom), corner(to, w, top), corner(from, w, top))
        .AddQuad(corner(to, -w, bottom), corner(from, -w, bottom), corner(from, -w, top), corner(to, -w, top))
        .AddQuad(corner(to, -w, bottom), corner(to, w, bottom), corner(from, w, bottom), corner(from, -w, bottom));
    for (const float rail : {-kRailGauge, kRailGauge}) {
        const float z = top + 0.06f;
        mason.Trim(kRail).AddQuad(corner(from, rail - 0.08f, z), corner(from, rail + 0.08f, z),
                                  corner(to, rail + 0.08f, z), corner(to, rail - 0.08f, z));
    }
}

void BuildPier(Town& town, CVector2D at) {
    Mason mason(town, {at, 0.0f});
    mason.Shell(kViaductStone)
        .AddBox({-kPierHalfSide, -kPierHalfSide, kSeaBed},
                {kPierHalfSide, kPierHalfSide, kViaductTop - kDeckThickness});
}

/// A platform on the town side of the line, with a canopy, where a train stands at a station.
void BuildPlatform(Town& town, const std::vector<CVector2D>& line, float station) {
    // A stopped train's leading carriage has its rear at the station, the second carriage one length behind it.
    const std::pair<CVector2D, CVector2D> place = AlongLoop(line, station);
    const CVector2D centre = place.first;
    const CVector2D direction = place.second;
    const CVector2D left = -RightOf(direction);
    const CVector2D inner = centre + left * (kDeckHalfWidth - kTrackSideShift);
    Mason mason(town, {inner, 0.0f});
    const auto at = [&](float ahead, float out, float z) { return CVector(direction * ahead + left * out, z); };
    const float top = kViaductTop + 0.9f;
    const float h = kPlatformHalfLength;
    mason.Shell(kPlatform).AddQuad(at(-h, 0.0f, top), at(h, 0.0f, top), at(h, kPlatformWidth, top),
                                   at(-h, kPlatformWidth, top));
    mason.Shell(kViaductStone)
        .AddQuad(at(h, 0.0f, kViaductTop), at(-h, 0.0f, kViaductTop), at(-h, 0.0f, top), at(h, 0.0f, top))
        .AddQuad(at(-h, kPlatformWidth, kViaductTop - kDeckThickness),
                 at(h, kPlatformWidth, kViaductTop - kDeckThickness), at(h, kPlatformWidth, top),
                 at(-h, kPlatformWidth, top))
        .AddQuad(at(-h, 0.0f, kViaductTop - kDeckThickness), at(-h, kPlatformWidth, kViaductTop - kDeckThickness),
                 at(h, kPlatformWidth, kViaductTop - kDeckThickness), at(h, 0.0f, kViaductTop - kDeckThickness));
    const float roof = top + 3.2f;
    mason.Trim(kCanopy)
        .AddQuad(at(-h + 4.0f, 0.3f, roof), at(h - 4.0f, 0.3f, roof), at(h - 4.0f, kPlatformWidth, roof + 0.4f),
                 at(-h + 4.0f, kPlatformWidth, roof + 0.4f))
        .AddQuad(at(-h + 4.0f, kPlatformWidth, roof + 0.4f), at(h - 4.0f, kPlatformWidth, roof + 0.4f),
                 at(h - 4.0f, 0.3f, roof), at(-h + 4.0f, 0.3f, roof));
    for (const float post : {-h + 6.0f, 0.0f, h - 6.0f}) {
        const CVector foot = at(post, kPlatformWidth - 0.5f, top);
        mason.Trim(kRail).AddCylinder(foot, {foot.x, foot.y, roof + 0.35f}, 0.1f, 5);
    }
}

void Require(bool holds, const char* fault) {
    if (!holds) {
        throw std::logic_error(fault);
    }
}

} // namespace

void BuildRailway(Town& town) {
    const std::vector<CVector2D> line = ElevatedLine();
    // The deck follows the track as the game lays it, beside the file's line.
    for (size_t k = 0; k < line.size(); ++k) {
        const CVector2D from = line[k];
        const CVector2D to = line[(k + 1) % line.size()];
        const CVector2D shift = RightOf((to - from).Normalised()) * kTrackSideShift;
        const float length = (to - from).Length();
        const int slabs = std::max(1, static_cast<int>(length / kPierSpacing));
        for (int slab = 0; slab < slabs; ++slab) {
            const CVector2D a = from + (to - from) * (static_cast<float>(slab) / static_cast<float>(slabs)) + shift;
            const CVector2D b = from + (to - from) * (static_cast<float>(slab + 1) / static_cast<float>(slabs)) + shift;
            BuildDeck(town, a, b);
            // The viaduct spans the road bridge to the district.
            if (!kBridgeDeck.Contains(b.x, b.y)) {
                BuildPier(town, b);
            }
        }
    }
    for (const float station : kElevatedStations) {
        BuildPlatform(town, line, station);
    }
}

void AddTransportRoutes(Bundle& bundle) {
    // The timetables need the last station and its 40 units of braking and starting on the loop.
    Require(LoopLength(ElevatedLine()) > 2521.0f + 50.0f, "the elevated line is too short for its stations");
    Require(LoopLength(UndergroundLine()) > 4028.0f + 50.0f, "the underground line is too short for its stations");
    bundle.AddFile("Data/PATHS/TRACKS.DAT", ToBytes(FormatPath(AtHeight(ElevatedLine(), kViaductTop))));
    bundle.AddFile("Data/PATHS/TRACKS2.DAT", ToBytes(FormatPath(AtHeight(UndergroundLine(), kUndergroundDepth))));
    bundle.AddFile("Data/PATHS/FERRY1.DAT", ToBytes(FormatPath(AtHeight(FerryLoop(), 0.0f))));
    bundle.AddFile("Data/PATHS/FLIGHT.DAT", ToBytes(FormatPath(FlightCircuit())));
}

} // namespace sample::city
