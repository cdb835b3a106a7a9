#pragma once

#include "base/Rect2D.h"
#include "frontend/menus/Options.h"
#include "support/SceneFixture.h"

namespace test {

/// A scene whose bundle is the sample's, with its texts and fonts loaded, for everything that draws in 2D.
class TextFixture : public SceneFixture {
public:
    /// By default a pixel is one unit of the virtual screen.
    explicit TextFixture(GameLanguage language = GameLanguage::English, const DisplayOptions& options = {640, 448});
    ~TextFixture();

    /// BeginFrame, and the start of the 2D pass with blending on.
    void Begin2D();

    /// The pixels of the back buffer that have this colour; empty, with left beyond right, when there are none.
    CRect2D BoundsOf(RgbaColour colour) const;
};

} // namespace test
