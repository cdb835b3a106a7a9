#pragma once

class CGarageSystem {
public:
    static bool IsDoorModel(int modelIndex);
    /// Looks again for the doors of the garages that have none, after more of the map has streamed in.
    static void RetryDoorSearch();
};
