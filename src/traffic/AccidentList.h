#pragma once

/// The dead and injured that an ambulance should come for.
class CAccidentList {
public:
    static void Update();
};
