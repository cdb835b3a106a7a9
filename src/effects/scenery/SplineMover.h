#pragma once

/// Carries entities along a path.
class CSplineMover {
public:
    static void ClearAll();
    static void UpdateAll();
};
