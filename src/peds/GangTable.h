#pragma once

/// Each gang's models and weapons.
class CGangTable {
public:
    static void Init();
};
