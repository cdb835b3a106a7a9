/*
 * Extends the scene fixture with texts, fonts and a 2D pass, and measures drawings by their
 * colour. A test calls Begin2D in a frame, draws, then lets BoundsOf scan a capture of the result.
 */
#include "support/TextFixture.h"

#include "frontend/text/ScreenSprite.h"
#include "frontend/text/Text.h"
#include "frontend/text/TextPrinter.h"
#include "render/scene/SceneRenderState.h"
#include "render/scene/VolatileCallbackList.h"
#include "streaming/TextureDatabase.h"
#include "support/Paths.h"

namespace test {

TextFixture::TextFixture(GameLanguage language, const DisplayOptions& options) : SceneFixture(options) {
    std::filesystem::create_symlink(SampleBundleDir() / "game.wad", bundle.Path() / "game.wad");
    bundle.Remount();
    TextureDb_LoadMapping();
    gVolatileCallbacks.Notify(false);

    // Set before the texts and the printer load, since neither call takes a language.
    gOptions.language = language;
    CText::Global().Load();
    CTextPrinter::InitForLanguage();
    FinishLoading();
}

TextFixture::~TextFixture() {
    CTextPrinter::Shutdown();
}

void TextFixture::Begin2D() {
    BeginFrame();
    CScreenSprite::BeginFrame();
    CTextPrinter::InitPerFrame();
    SceneRenderState::Set(SceneState::BlendEnable, true);
}

CRect2D TextFixture::BoundsOf(RgbaColour colour) const {
    const Desktop::Picture picture = Capture();
    CRect2D bounds;
    bounds.SetEmpty();
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const Desktop::Pixel pixel = picture.At(x, y);
            // Only red, green and blue are compared: the wanted colour gets alpha 255, so a
            // translucent one matches its opaque form.
            if (RgbaColour(pixel[0], pixel[1], pixel[2]) == colour.WithAlpha(255)) {
                bounds.Include(static_cast<float>(x), static_cast<float>(y));
            }
        }
    }
    return bounds;
}

} // namespace test
