#pragma once

#include <cstdint>

class ByteWriter;

class ByteReader;
struct CVector;

class CGarageSystem {
public:
    static void Init();
    static void Shutdown();
    static void ResetDoorsForRestart();
    static void UpdateAll();
    static void DrawMessage();
    static void SaveCars(ByteWriter& out);
    /// False, with the garages unchanged, when the data does not fit them.
    static bool LoadCars(ByteReader& in);

    /// As of this frame's update, which also gives that garage to the camera.
    static bool IsPlayerInGarage();
    /// With half a unit to spare on every side.
    static bool IsPointInAnyGarageLoose(const CVector& point);

    static bool IsDoorModel(int modelIndex);
    /// Looks again for the doors of the garages that have none, after more of the map has streamed in.
    static void RetryDoorSearch();
    /// A number of -1 is not used.
    static void ShowMessage(const char* key, int32_t number1, uint32_t durationMs, int32_t number2);
    static bool IsPointInAnyGarage(const CVector& point);
    /// Inside one of the player's hideouts, where stored cars stand.
    static bool IsPointInHideout(const CVector& point);
};
