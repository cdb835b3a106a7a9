#pragma once

/// The places where parked vehicles appear.
class CVehicleGenerators {
public:
    static void Reset();
    static void Update();
};
