#pragma once

class ByteWriter;

class ByteReader;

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

    static bool IsDoorModel(int modelIndex);
    /// Looks again for the doors of the garages that have none, after more of the map has streamed in.
    static void RetryDoorSearch();
};
