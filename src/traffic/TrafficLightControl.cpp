// The city's traffic lights: which roads and crossings they govern, when cars stop, and which lamps are lit.

#include "traffic/TrafficLightControl.h"

#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "control/Cheats.h"
#include "effects/sky/WeatherCycle.h"
#include "streaming/ModelIndices.h"
#include "traffic/RoadGraph.h"
#include "vehicles/Vehicle.h"
#include "world/Entity.h"
#include "world/WorldGrid.h"

#include <cmath>
#include <cstdlib>

namespace {

// Ties roads and crossings to the traffic lights once, then judges from the game clock whether a
// car must stop. FlagLightControlledLinks walks the lights in the world grid and writes a phase
// into car links that pass under one and a bit into crossings near one, so the road graph and the
// lights must be in place first. CarMustStop later reads the marks on a car's three links and
// compares them with the clock. Pedestrians, cars and lamps share that clock, so the time windows
// of PhaseFromTimer, IsGreenForCars and LampState have to change together.
constexpr float kStormWind = 1.1f;       ///< Above it every light flashes amber.
constexpr uint32_t kFlashBit = 1u << 10; ///< Of the game time: dark while set.
constexpr float kLineRight = 17.0f;      ///< The line across the road, in the light's own x.
constexpr float kLineLeft = -15.0f;
constexpr float kNodeSearchRadius = 100.0f;
constexpr float kMaxLightHeight = 6.0f;  ///< Above the road.
constexpr float kCrossingSearch = 50.0f; ///< Manhattan units from the light.
constexpr float kCrossingNear = 15.0f;
constexpr float kStopWindow = 8.0f; ///< Units short of a link's midpoint in which a car stops.
constexpr float kEarlierStopWindow = 6.0f;
constexpr float kCarLinkDirectionScale = 0.01f;
constexpr uint8_t kJunctionAwayBit = CRoadCarLink::kLaneSpareBit; ///< The junction end is not the creating node.

bool IsLightModel(int model) {
    return CModelIndices::IsAnyOf(model, {ModelEntry::TrafficLight, ModelEntry::TrafficSignal4,
                                          ModelEntry::TrafficSignal1, ModelEntry::TrafficSignal2});
}

// 0 lies along +y and the angle grows towards -x, so a forward of (-1, 0) gives 90. A tiny
// negative angle plus 360 can round to exactly 360 in a float; turning that into 0 keeps the
// result below 360.
float HeadingDegrees(const CVector& forward) {
    float degrees = std::atan2(-forward.x, forward.y) / kRadiansPerDegree;
    if (degrees < 0.0f) {
        degrees += 360.0f;
    }
    return degrees >= 360.0f ? 0.0f : degrees;
}

// While this holds, CheckSaysStop lets cars through unless `ignorePhase` is set, under the storm's
// flashing amber as well as the cheat's green.
bool Overridden() {
    return CWeatherCycle::wind > kStormWind || CCheats::allLightsGreen;
}

// Twice the signed area of the triangle a, b, p: positive with p to the left of the line from a to
// b, negative to the right, zero on it.
float Side(const CVector2D& a, const CVector2D& b, const CVector2D& p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

/// Whether the two segments cross or touch.
bool SegmentsCross(const CVector2D& a, const CVector2D& b, const CVector2D& c, const CVector2D& d) {
    return Side(a, b, c) * Side(a, b, d) <= 0.0f && Side(c, d, a) * Side(c, d, b) <= 0.0f;
}

int FarNode(int link) {
    return CRoadGraph::Data().links[link] & CRoadGraphLink::kNodeMask;
}

// p1 and p2 are the ends of the light's line across the road. Height is measured from the mean of
// the two nodes, which keeps a road on another level unmarked: with nodes at 10 and 12, a light at
// 13 rises 2 and passes, one at 18 rises 7 and does not.
void FlagCarLink(const CEntity& light, int k, int n, int link, const CVector& p1, const CVector& p2) {
    CRoadGraphData& data = CRoadGraph::Data();
    const CRoadGraphNode& a = data.nodes[k];
    const CRoadGraphNode& b = data.nodes[n];
    const float rise = p1.z - (a.GetPosition().z + b.GetPosition().z) * 0.5f;
    const int carLink = data.linkCarLink[link];
    if (!(rise > 0.0f && rise < kMaxLightHeight) || carLink < 0 ||
        !SegmentsCross(a.GetPosition().XY(), b.GetPosition().XY(), p1.XY(), p2.XY())) {
        return;
    }
    CRoadCarLink& record = data.carLinks[carLink];
    const auto kind = CTrafficLightControl::KindOfHeading(HeadingDegrees(light.GetForward()));
    // Only the kind bits are replaced, because the same field also holds kBlocked. Where two
    // lights cover one link, the later one decides its kind.
    record.state = static_cast<uint8_t>((record.state & ~CRoadCarLink::kLightKindMask) | static_cast<uint8_t>(kind));
    // The end with more links is taken for the junction; on a tie it is n, the higher-numbered
    // node.
    const int junction = a.NumLinks() > b.NumLinks() ? k : n;
    if (junction != record.node) {
        record.lanes |= kJunctionAwayBit;
    }
}

void FlagCarLinks(const CEntity& light) {
    const CVector p1 = light.matrix.TransformPoint({kLineRight, 0.0f, 0.0f});
    const CVector p2 = light.matrix.TransformPoint({kLineLeft, 0.0f, 0.0f});
    const CRoadGraphData& data = CRoadGraph::Data();
    for (int k = 0; k < data.numCarNodes; ++k) {
        const CRoadGraphNode& node = data.nodes[k];
        if (node.NumLinks() == 0 || Distance(node.GetPosition(), p1) >= kNodeSearchRadius) {
            continue;
        }
        for (int i = 0; i < node.NumLinks(); ++i) {
            const int link = node.firstLink + i;
            const int n = FarNode(link);
            // A link listed at both its ends would be met twice; taking it from the lower number
            // handles it once. One between nodes 4 and 9 is done at k = 4, so node 4 is the one
            // that must be in range.
            if (k < n) {
                FlagCarLink(light, k, n, link, p1, p2);
            }
        }
    }
}

float Manhattan(const CVector& a, const CVector& b) {
    return std::abs(a.x - b.x) + std::abs(a.y - b.y);
}

void FlagCrossings(const CEntity& light) {
    CRoadGraphData& data = CRoadGraph::Data();
    const CVector at = light.GetPosition();
    // Pedestrian nodes follow the car nodes in the same array.
    for (int k = data.numCarNodes; k < data.numCarNodes + data.numPedNodes; ++k) {
        const CRoadGraphNode& node = data.nodes[k];
        const float distance = Manhattan(node.GetPosition(), at);
        if (node.NumLinks() == 0 || distance >= kCrossingSearch) {
            continue;
        }
        for (int i = 0; i < node.NumLinks(); ++i) {
            uint16_t& entry = data.links[node.firstLink + i];
            // Either end may be the near one: a node 40 units away qualifies if its neighbour is
            // 10 away. The search distance of 50 only sifts the nodes that own the entries.
            const bool near =
                distance < kCrossingNear ||
                Manhattan(data.nodes[entry & CRoadGraphLink::kNodeMask].GetPosition(), at) < kCrossingNear;
            if ((entry & CRoadGraphLink::kCrossing) != 0 && near) {
                entry |= CRoadGraphLink::kLightControlled;
            }
        }
    }
}

/// One of the three checks of a car against a light: the link, the node at its end, the direction driven.
bool CheckSaysStop(const CVehicle& vehicle, int linkIndex, int endNode, int direction, float window, bool ignorePhase) {
    const CRoadCarLink& link = CRoadGraph::Data().carLinks[linkIndex];
    const auto kind = static_cast<LightKind>(link.state & CRoadCarLink::kLightKindMask);
    if (kind == LightKind::None) {
        return false;
    }
    const bool awayBit = (link.lanes & kJunctionAwayBit) != 0;
    // With the bit clear the junction is `link.node`, with it set the other end; comparing the two
    // booleans covers both cases. A car driving away from the junction is not held.
    const bool towardsJunction = (endNode == link.node) != awayBit;
    if (!towardsJunction) {
        return false;
    }
    if (!ignorePhase && (Overridden() || CTrafficLightControl::IsGreenForCars(kind, CFrameTimer::gameTime))) {
        return false;
    }
    const CVector& position = vehicle.GetPosition();
    // Signed distance past the link's point, along its direction. Driving with the direction, a
    // car comes from the negative side: at -5 it is inside a window of 8 and stops, at 1 it has
    // passed and goes on. Driving against it, the signs are mirrored.
    const float along = ((position.x - link.x / CRoadGraphNode::kStepsPerUnit) * link.dirX +
                         (position.y - link.y / CRoadGraphNode::kStepsPerUnit) * link.dirY) *
                        kCarLinkDirectionScale;
    return direction > 0 ? along > -window && along < 0.0f : along > 0.0f && along < window;
}

} // namespace

// Of each cycle, pedestrians get Stop for the first 24,000 ms (375 * 64), Go until 30,768 (1923 *
// 16), then Changing to the end. Stop ends just as the amber of phase B does, when both car phases
// are red.
LightPhase CTrafficLightControl::PhaseFromTimer() {
    const uint32_t t = CFrameTimer::gameTime;
    if (((t >> 6) & 511) < 375) {
        return LightPhase::Stop;
    }
    return ((t >> 4) & 2047) > 1922 ? LightPhase::Changing : LightPhase::Go;
}

LightKind CTrafficLightControl::KindOfHeading(float degrees) {
    const bool phaseA = (degrees > 60.0f && degrees < 150.0f) || (degrees > 240.0f && degrees < 330.0f);
    return phaseA ? LightKind::PhaseA : LightKind::PhaseB;
}

bool CTrafficLightControl::IsGreenForCars(LightKind kind, uint32_t time) {
    if (kind == LightKind::PhaseA) {
        return ((time >> 4) & 2047) < 625;
    }
    // u counts steps of 2 ms. Below 6000 the unsigned subtraction wraps to a huge number, so one
    // comparison tests both ends: 5999 fails, 6000 and 10999 pass, 11000 fails. Phase B is thus
    // green from 12,000 to 21,999 ms.
    const uint32_t u = (time >> 1) & 16383;
    return ((u - 6000u) >> 3) < 625;
}

// Wind is tested before the cheat, so a storm flashes the lights even with the cheat on. Otherwise
// phase A is green to 10,000 ms, amber to 12,000, then red; phase B is red to 12,000, green to
// 22,000, amber to 24,000, then red.
LightState CTrafficLightControl::LampState(LightKind kind, uint32_t time) {
    if (CWeatherCycle::wind > kStormWind) {
        return (time & kFlashBit) == 0 ? LightState::Amber : LightState::Dark;
    }
    if (CCheats::allLightsGreen) {
        return LightState::Green;
    }
    if (kind == LightKind::PhaseA) {
        if (((time >> 4) & 2047) < 625) {
            return LightState::Green;
        }
        return ((time >> 5) & 1023) < 375 ? LightState::Amber : LightState::Red;
    }
    const uint32_t u = (time >> 1) & 16383;
    if ((u >> 4) < 375) {
        return LightState::Red;
    }
    if ((u >> 3) < 1375) {
        return LightState::Green;
    }
    return (u >> 5) < 375 ? LightState::Amber : LightState::Red;
}

void CTrafficLightControl::FlagLightControlledLinks() {
    const CWorldGrid::Data& grid = CWorldGrid::GetData();
    for (const CSector& sector : grid.sectors) {
        for (CEntity* entity : sector[SectorList::Dummies]) {
            if (entity != nullptr && IsLightModel(entity->modelIndex)) {
                FlagCarLinks(*entity);
                FlagCrossings(*entity);
            }
        }
    }
}

bool CTrafficLightControl::CarMustStop(const CVehicle* vehicle, bool ignorePhase) {
    if (vehicle == nullptr) {
        return false;
    }
    const CDrivingAI& ai = vehicle->drivingAI;
    const auto inRange = [](int link) { return link >= 0 && link < CRoadGraphData::kMaxCarLinks; };
    // One link out of range frees the car, even if the other two are valid. CheckSaysStop indexes
    // the link array without a test of its own, so this must come first.
    if (!inRange(ai.outgoingLink) || !inRange(ai.incomingLink) || !inRange(ai.earlierLink)) {
        return false;
    }
    if (CheckSaysStop(*vehicle, ai.outgoingLink, ai.nextNode, ai.outgoingDirection, kStopWindow, ignorePhase) ||
        CheckSaysStop(*vehicle, ai.incomingLink, ai.currentNode, ai.incomingDirection, kStopWindow, ignorePhase)) {
        return true;
    }
    return vehicle->status == EntityStatus::Physics &&
           CheckSaysStop(*vehicle, ai.earlierLink, ai.previousNode, ai.earlierDirection, kEarlierStopWindow,
                         ignorePhase);
}

bool CTrafficLightControl::NextLinkBlocked(const CVehicle& vehicle) {
    const CDrivingAI& ai = vehicle.drivingAI;
    const auto blocked = [](int link) {
        return link >= 0 && link < CRoadGraphData::kMaxCarLinks &&
               (CRoadGraph::Data().carLinks[link].state & CRoadCarLink::kBlocked) != 0;
    };
    // An index out of range counts as not blocked. A car whose incoming link is blocked as well
    // gets false.
    return blocked(ai.outgoingLink) && !blocked(ai.incomingLink);
}
