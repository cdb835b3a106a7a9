#pragma once

struct CVector;

/// The hospitals and police stations at which the player starts again.
class CRespawnPoints {
public:
    static void Init();
    // Headings are degrees.
    static void AddHospital(const CVector& position, float heading);
    static void AddPolice(const CVector& position, float heading);
};
