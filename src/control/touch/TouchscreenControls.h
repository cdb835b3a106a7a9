#pragma once

#include "frontend/text/TextString.h"

class CScreenSprite;
struct CRect2D;

class TouchscreenControls {
public:
    static TouchscreenControls& Get();

    /// `token` points at the name of an icon inside a zero-terminated text. Null for an unknown name.
    CScreenSprite* GetTextIconSprite(const TextChar* token);
    /// Keeps an icon to be drawn over the text. The rectangle's right and bottom hold its width and height.
    void QueueIconSprite(CScreenSprite* sprite, const CRect2D& rect, float alpha);
};
