#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "vehicles/Vehicle.h"
#include "vehicles/path/PathFile.h"

class CPlane;

enum class eProfileKind : uint8_t { Constant = 0, Linear = 1, Quadratic = 2 };

/// One stretch of the circuit's distance profile. Times are seconds of the circuit.
struct FlightProfileEntry {
    eProfileKind kind = eProfileKind::Constant;
    float startTime = 0.0f;
    float startDistance = 0.0f;
    float speed = 0.0f;        ///< Units per second.
    float acceleration = 0.0f; ///< The factor of the square of the time.
};

/// The one flight path, and where each plane of the circuit is on it.
struct CFlightPathManager {
    static constexpr int kNumPlanes = 3;
    static constexpr int kNumEntries = 5;

    std::array<WatchedPtr<CPlane>, kNumPlanes> planes{};
    float totalLength = 0.0f;
    float takeOffDistance = -1.0f;   ///< Of the first point in the air after the ground; -1 for none.
    float touchDownDistance = -1.0f; ///< Of the first ground point after the air; -1 for none.
    float cycleDuration = 0.0f;      ///< Seconds of one circuit.
    std::array<float, kNumPlanes> planeDistance{};
    std::array<float, kNumPlanes> prevPlaneDistance{};
    std::array<float, kNumPlanes> planeSpeed{}; ///< Units per second.
    std::vector<PathPoint> points;              ///< Empty when the path could not be used.
    std::array<FlightProfileEntry, kNumEntries> profile{};
    float profileEnd = 0.0f; ///< When the last entry ends.

    /// Raises the points below taxiing height to it, marks them as on the ground, and finds the take-off and the
    /// touch-down.
    void MarkGround();
    /// Builds the profile from the take-off and the touch-down.
    void BuildProfile();
    /// Distance and speed, in units and units per second, at `x` seconds into the circuit.
    void Evaluate(float x, float& distance, float& speed) const;
};

/// An airliner on the fixed circuit over the city. The game clock alone says where it is.
class CPlane : public CVehicle {
public:
    CPlane(int model, eVehicleCreationType creation);

    // All planes.
    /// Adopts a prepared flight path; with null, reads the path file.
    static void LoadFlightPath(CFlightPathManager* prepared);
    /// Null before the first level start.
    static CFlightPathManager* GetFlightPath();
    static void InitPlanes();
    static void UpdatePlanes();
    /// Draws the planes that the visible lists missed.
    static void DrawMissedPlanes();
    static bool TestShotHitsPlane(const CVector& point);

    void DestroyInstance() override;
    void UpdateControl() override;
    void BeforeDraw() override;
    void Draw() override;
    void ScheduleRemoval() override;

    uint16_t planeIndex = 0;    ///< Its place on the circuit, 0 to 2.
    uint16_t pathSegment = 0;   ///< The path point that starts the stretch under its tail.
    float speedPerFrame = 0.0f; ///< Units per sixtieth of a second.
    bool farFromCamera = false; ///< 300 units or more, where the low-detail model is used.
    bool drawnThisFrame = false;
    bool hit = false;      ///< A rocket has struck it.
    uint32_t frameHit = 0; ///< The frame counter when that happened.
};
