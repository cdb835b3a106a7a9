#pragma once

/// Scrolls the credits over the running game.
class CCreditsRoll {
public:
    static void Init();
    static void Stop();
    static void Render();
    static void Start(int part);
};
