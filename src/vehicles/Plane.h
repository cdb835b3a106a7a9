#pragma once

#include <cstdint>

#include "vehicles/Vehicle.h"

struct CFlightPathManager;

/// An airliner on the fixed circuit over the city. The game clock alone says where it is.
class CPlane : public CVehicle {
public:
    CPlane(int model, eVehicleCreationType creation);

    // All planes.
    /// Adopts a prepared flight path; with null, reads the path file.
    static void LoadFlightPath(CFlightPathManager* prepared);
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
