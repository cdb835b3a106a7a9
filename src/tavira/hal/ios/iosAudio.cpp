/*
 * Default bodies for the player's operations: each reports through one shared helper that a
 * subclass should have overridden it, and those with a result then answer -1 or false.
 */
#include "tavira/hal/ios/iosAudio.h"

#include "tavira/hal/common/Debug.h"

namespace {

// The literal is a non-null pointer, so the condition stays false while carrying the message.
void notOverridden() {
    HAL_ASSERT(false && "error : function should be overidden!");
}

} // namespace

void iosAudio::Dealloc() {
    notOverridden();
}

int32_t iosAudio::playAudioFile(const char*, float, const char*, bool, int32_t, bool) {
    notOverridden();
    return -1;
}

void iosAudio::stop(int32_t) {
    notOverridden();
}

void iosAudio::updateSamples() {
    notOverridden();
}

void iosAudio::muteAllAudio(bool) {
    notOverridden();
}

void iosAudio::pauseAllAudio(bool) {
    notOverridden();
}

bool iosAudio::isPlaying(int32_t) {
    notOverridden();
    return false;
}

void iosAudio::stopCategory(const char*) {
    notOverridden();
}

void iosAudio::releaseHandle(int32_t) {
    notOverridden();
}
