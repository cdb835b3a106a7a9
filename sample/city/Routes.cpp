// The fixed routes round the town: the elevated railway on its viaduct, the line under the town, the harbour
// ferry's loop and the airliners' circuit.
#include "base/MathUtil.h"
#include "base/StringUtil.h"
#include "sample/Bundle.h"
#include "sample/city/Props.h"
#include "sample/city/Topics.h"

#include <array>
#include <cmath>
#include <functional>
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

/// The platforms' floor, above the rails.
constexpr float kPlatformTop = kViaductTop + 0.9f;

// The way up to each platform: a flight of steps from the street or the quay, and a footbridge on to the platform.
constexpr float kStairHalfWidth = 1.5f;
constexpr float kStepRise = 0.25f;   ///< At most; the flight divides its height into equal steps.
constexpr float kStairSlope = 0.55f; ///< Rise over run: a walker's legs take it, and it stays clear of his body.
constexpr float kHandrailHeight = 1.0f;
constexpr float kFootbridgeDepth = 0.4f;
constexpr float kPostSpacing = 3.0f;

struct StationAccess {
    int station = 0;           ///< Of `kElevatedStations`.
    float along = 0.0f;        ///< From the middle of the platform, in the direction of travel.
    float bridgeLength = 0.0f; ///< From the head of the flight to the platform's edge.
    bool headOverSea = false;  ///< The flight climbs out past the sea wall, so the posts at its head stand in the sea.
};

// East over the sea wall from the lawn at the end of a street, north over the sea wall from the north promenade, and
// south along the west pier, whose end lies across the harbour from the south platform. The east flight starts on the
// lawn beyond the pavement's far side, so that the footpath along the pavement passes in front of it.
constexpr StationAccess kStationAccesses[] = {
    {0, 0.0f, 4.5f, true},
    {1, 0.0f, 11.5f},
    {2, 6.27f, 11.5f},
};

constexpr Finish kViaductStone{texture::kMasonry, {186, 178, 164}, 4.0f};
constexpr Finish kDeck{texture::kPlain, {120, 118, 112}};
constexpr Finish kRail{texture::kPlain, kIron};
constexpr Finish kPlatform{texture::kPaving, {226, 214, 196}, 2.0f};
constexpr Finish kCanopy{texture::kPlain, {42, 136, 140}};

void Require(bool holds, const char* fault) {
    if (!holds) {
        throw std::logic_error(fault);
    }
}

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

// The car ferry crosses the outer harbour, beyond the viaduct, between two docks that face each other across it. It
// comes into each end on, along the docks' common line, and lies with its car deck level with the dock's apron.
constexpr float kFerryDockLine = -1216.0f; ///< Of both berths, and of the ferry's centre line at them.
constexpr float kFerryLaneOffset = 15.0f;  ///< Out and back keep this far to either side of it, clear of each other.
constexpr float kFerryHalfLength = 24.0f;  ///< As the ferry's model is built.
constexpr float kBerthGap = 0.2f;          ///< Between a dock's face and the ferry's end, which its ramp spans.
/// The game sets the ferry midway between its place on the route and the point 20 further on.
constexpr float kFerryLeadHalf = 10.0f;
constexpr float kBerthApproach = 60.0f; ///< Straight, along x, in which the ferry comes round to the dock's line.
constexpr float kLaneChange = 100.0f;   ///< Along x, to move between the dock's line and a lane.
constexpr float kApronDepth = 29.0f;    ///< From the berth's face back to the apron's far edge.
constexpr float kApronHalfWidth = 13.0f;
constexpr float kCausewayHalfWidth = 5.5f;

struct FerryDock {
    float face = 0.0f;     ///< The apron's edge where the ferry's end comes to rest.
    float causeway = 0.0f; ///< The centre line of the causeway from the quay.
    float berth = 1.0f;    ///< 1 when the ferry lies east of the face, -1 west.
};

// The causeways pass between the viaduct's piers and between the bollards on the quay.
constexpr FerryDock kWestDock{862.0f, 854.0f, 1.0f};
constexpr FerryDock kEastDock{1297.0f, 1307.0f, -1.0f};

/// Where the route turns back at a dock: the schedule stops the ferry there.
float StopAt(const FerryDock& dock) {
    return dock.face + dock.berth * (kBerthGap + kFerryHalfLength - kFerryLeadHalf);
}

/// The stops are the two points where the route turns back in x. The loop starts half way out, so that the schedule
/// has room to slow down before the first stop.
std::vector<CVector2D> FerryLoop() {
    const float west = StopAt(kWestDock);
    const float east = StopAt(kEastDock);
    const float line = kFerryDockLine;
    const float out = kFerryDockLine + kFerryLaneOffset;
    const float back = kFerryDockLine - kFerryLaneOffset;
    const float straight = kBerthApproach;
    const float turn = kBerthApproach + kLaneChange;
    return {{(west + east) / 2.0f, out},
            {east - turn, out},
            {east - straight, line},
            {east, line},
            {east - straight, line},
            {east - turn, back},
            {west + turn, back},
            {west + straight, line},
            {west, line},
            {west + straight, line},
            {west + turn, out}};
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
    const std::array<CVector, 4> deck = {corner(from, -w, top), corner(from, w, top), corner(to, w, top),
                                         corner(to, -w, top)};
    mason.Shell(kDeck).AddQuad(deck[0], deck[1], deck[2], deck[3]);
    // Someone who steps off a platform stands on the track.
    mason.CollideQuad(deck);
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

/// Where a platform stands: the middle of its edge at the track, the direction of travel, and the side away from the
/// track, towards the town.
struct PlatformPlace {
    CVector2D inner;
    CVector2D direction;
    CVector2D left;
};

PlatformPlace PlacePlatform(const std::vector<CVector2D>& line, float station) {
    // A stopped train's leading carriage has its rear at the station, the second carriage one length behind it.
    const std::pair<CVector2D, CVector2D> place = AlongLoop(line, station);
    const CVector2D left = -RightOf(place.second);
    return {place.first + left * (kDeckHalfWidth - kTrackSideShift), place.second, left};
}

/// A wall of the collision, which stops walkers from either side.
void CollideWall(Mason& mason, const CVector& from, const CVector& to, float height) {
    const CVector up(0.0f, 0.0f, height);
    mason.CollideQuad({from, to, to + up, from + up});
    mason.CollideQuad({to, from, from + up, to + up});
}

/// A rail on posts from `from` to `to`, both on the walking surface, which walkers cannot cross.
void BuildHandrail(Mason& mason, const CVector& from, const CVector& to) {
    const CVector up(0.0f, 0.0f, kHandrailHeight);
    mason.Trim(kRail).AddCylinder(from + up, to + up, 0.05f, 4);
    const float length = (to - from).Length2D();
    const int posts = std::max(1, static_cast<int>(length / kPostSpacing));
    for (int post = 0; post <= posts; ++post) {
        const CVector foot = Lerp(from, to, static_cast<float>(post) / static_cast<float>(posts));
        mason.Trim(kRail).AddCylinder(foot, foot + up, 0.04f, 4);
    }
    CollideWall(mason, from, to, kHandrailHeight);
}

/// Rails along the platform's ends and its town side, open where the footbridge comes on.
void RailPlatform(Mason& mason, const std::function<CVector(float, float, float)>& at, float opening) {
    const float h = kPlatformHalfLength;
    const float w = kPlatformWidth;
    const float gap = kStairHalfWidth + 0.1f;
    BuildHandrail(mason, at(-h, 0.0f, kPlatformTop), at(-h, w, kPlatformTop));
    BuildHandrail(mason, at(h, w, kPlatformTop), at(h, 0.0f, kPlatformTop));
    BuildHandrail(mason, at(-h, w, kPlatformTop), at(opening - gap, w, kPlatformTop));
    BuildHandrail(mason, at(opening + gap, w, kPlatformTop), at(h, w, kPlatformTop));
}

/// A platform on the town side of the line, with a canopy, where a train stands at a station.
void BuildPlatform(Town& town, const std::vector<CVector2D>& line, float station, float opening) {
    const PlatformPlace place = PlacePlatform(line, station);
    const CVector2D direction = place.direction;
    const CVector2D left = place.left;
    Mason mason(town, {place.inner, 0.0f});
    const auto at = [&](float ahead, float out, float z) { return CVector(direction * ahead + left * out, z); };
    const float top = kPlatformTop;
    const float h = kPlatformHalfLength;
    const std::array<CVector, 4> floor = {at(-h, 0.0f, top), at(h, 0.0f, top), at(h, kPlatformWidth, top),
                                          at(-h, kPlatformWidth, top)};
    mason.Shell(kPlatform).AddQuad(floor[0], floor[1], floor[2], floor[3]);
    mason.CollideQuad(floor, SurfaceKind::Pavement);
    RailPlatform(mason, at, opening);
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
    // The posts stand clear of the footbridge's opening.
    for (const float post : {-h + 6.0f, -10.0f, 10.0f, h - 6.0f}) {
        const CVector foot = at(post, kPlatformWidth - 0.5f, top);
        mason.Trim(kRail).AddCylinder(foot, {foot.x, foot.y, roof + 0.35f}, 0.1f, 5);
    }
}

/// The flight of steps, in the frame of its foot with +y up the flight: a rise over `run`, with its stringers,
/// handrails and a smooth slope for the walkers' feet through the middle of each tread.
void BuildFlight(Mason& mason, float rise, float run) {
    const float w = kStairHalfWidth;
    const int steps = static_cast<int>(std::ceil(rise / kStepRise));
    const float stepRise = rise / static_cast<float>(steps);
    const float going = run / static_cast<float>(steps);
    for (int step = 0; step < steps; ++step) {
        const float tread = (static_cast<float>(step) + 0.5f) * stepRise;
        const float y = static_cast<float>(step) * going;
        mason.Shell(kPlatform).AddBox({-w, y, tread - stepRise - 0.1f}, {w, y + going, tread});
    }
    for (const float side : {-1.0f, 1.0f}) {
        const float x = side * w;
        const float outer = side * (w + 0.15f);
        const CVector lowFoot(x, 0.0f, -0.4f);
        const CVector lowTop(x, 0.0f, 0.3f);
        const CVector highFoot(x, run, rise - 0.4f);
        const CVector highTop(x, run, rise + 0.3f);
        const CVector out(outer - x, 0.0f, 0.0f);
        Mesh& stone = mason.Shell(kViaductStone);
        if (side > 0.0f) {
            stone.AddQuad(lowFoot + out, highFoot + out, highTop + out, lowTop + out);
        } else {
            stone.AddQuad(highFoot + out, lowFoot + out, lowTop + out, highTop + out);
        }
        stone.AddQuad(lowTop, lowTop + out, highTop + out, highTop);
        BuildHandrail(mason, {x, 0.0f, 0.0f}, {x, run, rise});
    }
    mason.Shell(kViaductStone)
        .AddQuad({w, 0.0f, -0.4f}, {-w, 0.0f, -0.4f}, {-w, run, rise - 0.4f}, {w, run, rise - 0.4f});
    mason.CollideQuad({CVector(-w, 0.0f, 0.0f), CVector(w, 0.0f, 0.0f), CVector(w, run, rise), CVector(-w, run, rise)},
                      SurfaceKind::Pavement);
}

/// The footbridge from the head of the flight to the platform, on posts from `headBase` at its head and from the sea
/// bed (`seaBed` below the ground) half way.
void BuildFootbridge(Mason& mason, float from, float length, float height, float seaBed, float headBase) {
    const float w = kStairHalfWidth;
    const float to = from + length;
    mason.Block({-w, from, height - kFootbridgeDepth}, {w, to, height}, kPlatform, SurfaceKind::Pavement);
    for (const float side : {-1.0f, 1.0f}) {
        BuildHandrail(mason, {side * w, from, height}, {side * w, to, height});
        const float x = side * (w - 0.25f);
        mason.Shell(kViaductStone)
            .AddBox({x - 0.2f, from - 0.2f, headBase}, {x + 0.2f, from + 0.2f, height - kFootbridgeDepth})
            .AddBox({x - 0.2f, from + length / 2.0f - 0.2f, seaBed},
                    {x + 0.2f, from + length / 2.0f + 0.2f, height - kFootbridgeDepth});
    }
}

Compass CompassOf(CVector2D direction) {
    for (const Compass compass : kCompass) {
        const CVector2D along = DirectionOf(compass);
        if (along.x * direction.x + along.y * direction.y > 0.99f) {
            return compass;
        }
    }
    throw std::logic_error("a station's way up must run along a street");
}

/// The flight climbs from the ground straight towards the platform, and the footbridge carries on at its height.
void BuildStationAccess(Town& town, const std::vector<CVector2D>& line, const StationAccess& access) {
    const PlatformPlace place = PlacePlatform(line, kElevatedStations[access.station]);
    const CVector2D edge = place.inner + place.left * kPlatformWidth + place.direction * access.along;
    const CVector2D towardsPlatform = -place.left;
    // The flight's foot is found from the ground's height under it, which is level where the feet lie.
    const float groundZ = OnPavement(edge + place.left * access.bridgeLength).z;
    const float rise = kPlatformTop - groundZ;
    const float run = rise / kStairSlope;
    const CVector2D foot = edge + place.left * (access.bridgeLength + run);
    Require(std::fabs(OnPavement(foot).z - groundZ) < 0.01f, "a station's steps start on a slope");
    Mason mason(town, OnPavement(foot), CompassOf(towardsPlatform));
    BuildFlight(mason, rise, run);
    const float seaBed = kSeaBed - groundZ;
    BuildFootbridge(mason, run, access.bridgeLength, rise, seaBed, access.headOverSea ? seaBed : 0.0f);
    mason.MarkOnMap({-kStairHalfWidth, 0.0f}, {kStairHalfWidth, run + access.bridgeLength});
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
    for (const StationAccess& access : kStationAccesses) {
        BuildPlatform(town, line, kElevatedStations[access.station], access.along);
        BuildStationAccess(town, line, access);
    }
}

void BuildFerryDocks(Town& town) {
    constexpr Finish kDockStone{texture::kMasonry, {160, 156, 146}, 4.0f};
    constexpr Finish kFender{texture::kPlanks, kTimber, 2.0f};
    const float deck = kQuayHeight + kKerbHeight;
    for (const FerryDock& dock : {kWestDock, kEastDock}) {
        // In the frame of the berth: +y towards the ferry, +x to its right.
        const Compass towardsFerry = dock.berth > 0.0f ? Compass::East : Compass::West;
        Mason mason(town, {dock.face, kFerryDockLine, 0.0f}, towardsFerry);
        const float w = kApronHalfWidth;
        mason.Block({-w, -kApronDepth, kSeaBed}, {w, 0.0f, deck}, kDockStone, SurfaceKind::Pavement);
        mason.MarkOnMap({-w, -kApronDepth}, {w, 0.0f}, kMapLand);
        // A kerb round the apron keeps cars out of the water, but for the berth and where the causeway comes on.
        const float kerb = 0.35f;
        const auto kerbAlong = [&](float x, float from, float to) {
            if (to > from) {
                mason.Block({x - 0.25f, from, deck}, {x + 0.25f, to, deck + kerb}, kDockStone, SurfaceKind::Pavement);
            }
        };
        const float causewayAt = (dock.causeway - dock.face) * dock.berth;
        const float quaySide = -dock.berth * (w - 0.25f);
        kerbAlong(quaySide, -kApronDepth, causewayAt - kCausewayHalfWidth);
        kerbAlong(quaySide, causewayAt + kCausewayHalfWidth, 0.0f);
        kerbAlong(-quaySide, -kApronDepth, 0.0f);
        mason.Block({-w, -kApronDepth, deck}, {w, -kApronDepth + 0.5f, deck + kerb}, kDockStone, SurfaceKind::Pavement);
        for (const float side : {-1.0f, 1.0f}) {
            mason.Trim(kFender).AddBox({side * 7.5f - 0.4f, -0.3f, -1.5f}, {side * 7.5f + 0.4f, 0.05f, deck + 0.6f});
            town.Put(prop::kLantern, mason.ToWorld({side * (w - 1.5f), -1.5f}));
        }

        // The causeway runs south from the quay, under the viaduct, onto the apron's side.
        const float north = kIsland.top;
        const float south = kFerryDockLine + kApronHalfWidth;
        Mason causeway(town, {dock.causeway, (north + south) / 2.0f, 0.0f});
        const float half = (north - south) / 2.0f;
        const float c = kCausewayHalfWidth;
        causeway.Block({-c, -half, kSeaBed}, {c, half, deck}, kDockStone, SurfaceKind::Pavement);
        causeway.MarkOnMap({-c, -half}, {c, half}, kMapLand);
        for (const float side : {-1.0f, 1.0f}) {
            causeway.Block({side * c - 0.25f, -half, deck}, {side * c + 0.25f, half, deck + kerb}, kDockStone,
                           SurfaceKind::Pavement);
        }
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
