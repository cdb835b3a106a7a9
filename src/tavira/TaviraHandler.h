#pragma once

#include "tavira/hal/common/AlertBox.h"
#include "tavira/tvbackend/SaveData.h"

#include <cstdint>
#include <string>

/// Between the flow screen and the facade: hears the save-data store, watches for the file that a sister title
/// leaves in the member's cloud files, and turns back-end error codes into alert texts.
class TaviraHandler : public SaveDataDelegate, public hal::AlertBox::AlertBoxDelegate {
public:
    static TaviraHandler& instance();

    /// The text key of a back-end error code; "UnknownError" for a code outside the table.
    static void errorCodeToKey(int code, std::string& key);
    static std::string errorCodeToKey(int code);

    /// Seconds since the last tick.
    void update(float dt);

    void alertBoxClosed(int32_t) override {}

    // What the store reports.
    void saveDataLoaded() override;
    void saveDataDownloadStarted() override {}
    void saveDataUploaded() override {}
    void saveDataUploadStarted() override {}
    void saveDataDownloadFailed(int32_t) override {}
    void saveDataUploadFailed(int32_t) override {}
    /// 0: the player has no cloud file; anything else is the check's error.
    void saveDataLookupDone(int32_t code) override;

    /// A sister title's game file has changed; the host has no use for it.
    virtual void linkedGameFound() {}

private:
    TaviraHandler() = default;
    void requestPrivacyPolicy();
};

/// Signs the player out: clears the signed-in flag, hides the loading overlay, forgets the save data and the stored
/// login.
void taviraSignOut();
