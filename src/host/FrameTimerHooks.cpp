// What the frame timer needs of the game above it. Installed before the program starts.

#include "audio/SoundFrontEnd.h"
#include "base/FrameTimer.h"
#include "effects/ScanLines.h"

namespace {

[[maybe_unused]] const bool kHooksInstalled = [] {
    CFrameTimer::isCameraFlashActive = [] { return CScanLines::flashActive; };
    CFrameTimer::onReset = CSoundFrontEnd::ResetAllSounds;
    return true;
}();

} // namespace
