// The pictures that the script's HUD rectangles show, by their number.

#include "frontend/text/ScreenSprite.h"
#include "script/ScriptEngine.h"

#include <array>

namespace {

constexpr int32_t kNumScriptPictures = 16;

/// Built empty before the game starts and let go when it exits.
std::array<CScreenSprite, kNumScriptPictures> gScriptPictures;

} // namespace

const CScreenSprite* CScriptEngine::GetSprite(int32_t index) {
    if (index < 0 || index >= kNumScriptPictures) {
        return nullptr;
    }
    return &gScriptPictures[static_cast<size_t>(index)];
}
