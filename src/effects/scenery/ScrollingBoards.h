#pragma once

/// Boards with running text.
class CScrollingBoards {
public:
    static void HideAll();
    static void RenderAll();
};
