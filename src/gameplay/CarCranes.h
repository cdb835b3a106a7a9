#pragma once

/// The cranes that lift cars.
class CCarCranes {
public:
    static void Init();
    static void UpdateAll();
};
