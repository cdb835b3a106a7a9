#pragma once

// What the whole-game scenarios of the jobs offered by markers look at: the contact's blip, the big message and a
// passed job as the next run finds it.

#include "base/Vector.h"

#include <cstdint>

namespace test {

class TempDir;

/// A contact point on the radar within a unit of the place.
bool HasContactBlipAt(CVector2D place);

/// The first big message shows the text of that key.
bool ShowsBigMessage(const char* key);

/// A job that was passed and saved, as a new run loads it from the slot.
struct PassedJob {
    CVector2D offer;       ///< Its marker.
    int32_t pay = 0;       ///< The player's money after it.
    const char* name = ""; ///< The last mission passed, which names the save.
    int32_t slot = 0;      ///< Where the save went.
};

/// Just after the job is passed: the big message with its pay, the money, the progress and the automatic save.
void ExpectJustPassed(const TempDir& user, const PassedJob& job);

/// Loads the job's save into a new game in the user folder, and expects its pay and progress kept and its marker
/// gone: walking there starts nothing.
void ExpectPassedAfterALoad(const TempDir& user, const PassedJob& job);

} // namespace test
