#pragma once

#include "display/pgl/Instance.h"
#include "display/pgl/TextureRecord.h"
#include "display/pgl/Thread.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <vector>

enum class pglSlotState : int32_t { Free = 0, Claimed = 1, Loaded = 2, Uploading = 3 };

/// Room for one texture between its file and GL. The thread that wins a change of state owns the slot until the next.
/// The buffers keep their storage from job to job.
struct pglTextureJobSlot {
    std::atomic<pglSlotState> state = pglSlotState::Free;
    std::vector<uint8_t> fileData;
    std::vector<uint8_t> decoded; ///< RGBA faces, or a whole PVR file; empty after a failed load.
    pglTextureRecord* record = nullptr;

    bool ChangeState(pglSlotState from, pglSlotState to) { return state.compare_exchange_strong(from, to); }
};

/// Reads and decodes the texture manager's requests.
class pglTextureLoader : public pglThread, public pglInstance<pglTextureLoader> {
public:
    ~pglTextureLoader() override { Stop(); }

    /// Creates the GL texture of one loaded slot. Main thread.
    bool UploadOne();

    /// Loads and uploads at once, without fallback files; false when that gave no GL texture. Main thread.
    bool LoadNow(pglTextureRecord& record);

    /// Whether the thread is reading a file or could start on one.
    bool CanMakeProgress();

    /// Whether the record's file, or the first of its faces, can be opened.
    static bool FileExists(const pglTextureRecord& record);

private:
    void OnThreadStart() override;
    int Step() override;
    pglTextureJobSlot* ClaimSlot();
    pglTextureJobSlot* TakeLoadedSlot();

    pglMutex mutex;
    std::deque<pglTextureJobSlot> slots; ///< Only grows, so slots never move.
    pglTextureJobSlot synchronousSlot;
};
