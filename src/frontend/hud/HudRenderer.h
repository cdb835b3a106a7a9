#pragma once

/// Draws the HUD.
class CHudRenderer {
public:
    static void Init();
    /// For a new game or a load: resets the state and keeps the sprites.
    static void Shutdown();
    static void Draw();
    /// The messages that stay readable over a screen fade.
    static void DrawAfterFade();
};
