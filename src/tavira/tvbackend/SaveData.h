// The signed-in player's small store of integers (the accepted document versions among them), kept in memory, in a
// local file named after the account id and as one JSON file in the player's cloud storage. After sign-in the cloud
// copy is fetched and merged with the local one: the newer "saveTime" wins.
#pragma once

#include "tavira/TaviraServices.h"
#include "tavira/hal/common/SmartPointer.h"
#include "tavira/hal/common/Variant.h"

#include <cstdint>
#include <string>
#include <vector>

/// How the store tells its owner about each step.
class SaveDataDelegate {
public:
    virtual ~SaveDataDelegate() = default;
    virtual void saveDataLoaded() = 0;
    virtual void saveDataDownloadStarted() = 0;
    virtual void saveDataUploaded() = 0;
    virtual void saveDataUploadStarted() = 0;
    virtual void saveDataDownloadFailed(int32_t code) = 0;
    virtual void saveDataUploadFailed(int32_t code) = 0;
    /// The existence check ended; 0 means there is no cloud file.
    virtual void saveDataLookupDone(int32_t code) = 0;
};

// The facade's three result interfaces, each handing its calls to the store's own names, so that the existence
// check's failure stays apart from the shared failure of a get or an upload.
class TvSaveDataGetReceiver : public TvUserStorageGetDelegate {
public:
    void failed(int32_t code) final { onFailed(code); }
    void dataReceived(const std::vector<uint8_t>& data) final { onReceived(data); }
    virtual void onFailed(int32_t code) = 0;
    virtual void onReceived(const std::vector<uint8_t>& data) = 0;
};

class TvSaveDataExistsReceiver : public TvUserStorageDoesFileExistDelegate {
public:
    void result(int32_t exists) final { onExists(exists); }
    void failed(int32_t code) final { onExistsFailed(code); }
    virtual void onExists(int32_t exists) = 0;
    virtual void onExistsFailed(int32_t code) = 0;
};

class TvSaveDataUploadReceiver : public TvUserStorageUploadDelegate {
public:
    void failed(int32_t code) final { onFailed(code); }
    void uploaded() final { onUploaded(); }
    virtual void onFailed(int32_t code) = 0;
    virtual void onUploaded() = 0;
};

class TvSaveData final : public TvSaveDataGetReceiver,
                         public TvSaveDataExistsReceiver,
                         public TvSaveDataUploadReceiver {
public:
    static TvSaveData& instance();

    void setDelegate(SaveDataDelegate* owner) { delegate = owner; }
    /// Empties the store and makes the next cloud data merge with the local copy.
    void reset();
    /// Asks whether the cloud file exists; the answer starts the download.
    void checkCloud();
    void setInt(const std::string& key, int32_t value);
    /// -1 when the key is absent.
    int32_t getInt(const std::string& key) const;
    /// Arms an upload of changed data while signed in; `force` sends it after one second.
    void scheduleUpload(bool force);
    /// Seconds since the last tick.
    void update(float step);

    void onFailed(int32_t code) override;
    void onReceived(const std::vector<uint8_t>& bytes) override;
    void onExists(int32_t exists) override;
    void onExistsFailed(int32_t code) override;
    void onUploaded() override;

    /// The cloud file's text: the envelope with the owner's nickname around the store's JSON.
    std::string cloudContent() const;
    /// "Shared/<title name>/savedata.json".
    static std::string cloudPath();

private:
    enum PendingOperation : int32_t { kNoOperation = 0, kUploading = 1, kDownloading = 2 };

    void armUpload();
    void startUpload();
    void writeLocal() const;
    hal::SmartPointer<hal::Variant> readLocal() const;

    hal::SmartPointer<hal::Variant> data = new hal::Variant();
    SaveDataDelegate* delegate = nullptr; ///< Not owned.
    bool firstLoad = true;                ///< The next cloud data is merged with the local copy.
    bool dirty = false;                   ///< Changed since cloud data last arrived.
    float uploadDelay = 1.0f;             ///< Seconds until the scheduled upload.
    float localDelay = 1.0f;              ///< Seconds until the local copy is written; 0 or less: none pending.
    bool uploadScheduled = false;
    int32_t pendingOperation = kNoOperation;
};
