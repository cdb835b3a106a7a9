#pragma once

/// The radio and the scripted music.
class CMusicManager {
public:
    static void DrawStationName();
    static void ResetStations();
};
