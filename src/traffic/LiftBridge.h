#pragma once

/// The bridge whose deck rises and falls on a fixed cycle.
class CLiftBridge {
public:
    static void Init();
    static void Update();
};
