#include "tavira/tvbackend/SaveData.h"

#include "tavira/hal/common/Debug.h"
#include "tavira/hal/common/UserFiles.h"
#include "tavira/tvbackend/Account.h"
#include "tavira/tvbackend/BackEnd.h"
#include "tavira/tvbackend/Config.h"
#include "tavira/tvbackend/Http.h"

#include <cstdio>

namespace {

constexpr float kLocalWriteDelay = 1.0f;
constexpr float kForcedUploadDelay = 1.0f;
constexpr int32_t kDefaultUploadDelay = 30;
constexpr int32_t kCloudConfigXml = 0;
constexpr const char* kSaveTimeKey = "saveTime";
constexpr const char* kContentType = "text/json";

/// A JSON string body: quotes, backslashes and control characters escaped. An apostrophe goes out as a code
/// point, since the store's own reader ends a string at either quote and would lose the envelope after it.
std::string JsonEscaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '\'') {
            out += "\\u0027";
        } else if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(c);
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escape[7] = {};
            std::snprintf(escape, sizeof(escape), "\\u%04x", static_cast<unsigned>(c));
            out += escape;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

/// The local copy's name, or empty while no safe account id is held.
std::string LocalName() {
    const char* id = accountTicketField(kTvTicketVorlanId);
    return tvIsSafeAccountId(id) ? std::string(id) + ".dat" : std::string();
}

float UploadDelayRule() {
    const int32_t configured = cloudConfigGetInt("save_data_delay", kCloudConfigXml);
    return static_cast<float>(configured < 1 ? kDefaultUploadDelay : configured);
}

hal::SmartPointer<hal::Variant> Parse(const std::string& text) {
    hal::SmartPointer<hal::Variant> root = new hal::Variant();
    hal::Json(text).parse(root);
    return root;
}

} // namespace

TvSaveData& TvSaveData::instance() {
    static TvSaveData store;
    return store;
}

void TvSaveData::reset() {
    data = new hal::Variant();
    dirty = false;
    uploadScheduled = false;
    firstLoad = true;
    uploadDelay = 1.0f;
}

void TvSaveData::checkCloud() {
    TaviraServices::instance().userStorageDoesFileExist(cloudPath(), this);
}

void TvSaveData::setInt(const std::string& key, int32_t value) {
    if (!HAL_ASSERT_MSG(key.length() > 0, "key is empty")) {
        return;
    }
    data->setInt(key, value);
    dirty = true;
    if (firstLoad) {
        return;
    }
    const int64_t serverTime = tvTimeNow() + TaviraServices::instance().getServerTimeOffset();
    data->setInt(kSaveTimeKey, static_cast<int32_t>(serverTime));
    if (localDelay <= 0.0f) {
        localDelay = kLocalWriteDelay;
    }
}

int32_t TvSaveData::getInt(const std::string& key) const {
    return data->getInt(key);
}

void TvSaveData::armUpload() {
    uploadScheduled = true;
    if (uploadDelay <= 0.0f) {
        uploadDelay = UploadDelayRule();
    }
}

void TvSaveData::scheduleUpload(bool force) {
    if (!TaviraServices::instance().signedIn) {
        return;
    }
    if (!uploadScheduled && dirty) {
        armUpload();
    }
    if (force) {
        uploadDelay = kForcedUploadDelay;
        hal::debugPrint("SaveData : Force override - scheduling an upload in %f seconds", kForcedUploadDelay);
    }
}

void TvSaveData::update(float step) {
    if (localDelay > 0.0f) {
        localDelay -= step;
        if (localDelay <= 0.0f) {
            writeLocal();
        }
    }
    if (uploadScheduled && dirty) {
        if (uploadDelay > 0.0f) {
            uploadDelay -= step;
        } else {
            startUpload();
        }
    }
}

void TvSaveData::startUpload() {
    TaviraServices& services = TaviraServices::instance();
    if (services.isUserStorageUploadPending()) {
        return;
    }
    uploadScheduled = false;
    const std::string content = cloudContent();
    services.userStorageUpload(cloudPath(), kContentType, std::vector<uint8_t>(content.begin(), content.end()), this);
    pendingOperation = kUploading;
    if (delegate != nullptr) {
        delegate->saveDataUploadStarted();
    }
}

std::string TvSaveData::cloudContent() const {
    std::string content =
        "{\"version\":1, \"ownerID\":\"" + JsonEscaped(TaviraServices::instance().nickname) + "\", \"saveData\":";
    data->toJson(content, false);
    return content + "}";
}

std::string TvSaveData::cloudPath() {
    return std::string("Shared/") + configGetTitleName() + "/savedata.json";
}

void TvSaveData::writeLocal() const {
    const std::string name = LocalName();
    if (name.empty()) {
        return;
    }
    std::string json;
    data->toJson(json, false);
    hal::writeUserFile(name.c_str(), json);
}

hal::SmartPointer<hal::Variant> TvSaveData::readLocal() const {
    const std::string name = LocalName();
    if (name.empty()) {
        hal::debugPrint("SaveData local file path was length 0");
        return nullptr;
    }
    std::string text;
    if (!hal::readUserFile(name.c_str(), text) || text.empty()) {
        hal::debugPrint("SaveData local file was an empty string");
        return nullptr;
    }
    return Parse(text);
}

void TvSaveData::onExists(int32_t exists) {
    if (exists != 0) {
        TaviraServices::instance().userStorageGet(cloudPath(), this);
        pendingOperation = kDownloading;
        if (delegate != nullptr) {
            delegate->saveDataDownloadStarted();
        }
        return;
    }
    firstLoad = true;
    if (data->getDictionarySize() > 0 && TaviraServices::instance().signedIn && !uploadScheduled && dirty) {
        armUpload();
    }
    if (delegate != nullptr) {
        delegate->saveDataLookupDone(0);
    }
}

void TvSaveData::onExistsFailed(int32_t code) {
    onFailed(code);
    if (delegate != nullptr) {
        delegate->saveDataLookupDone(code);
    }
}

void TvSaveData::onReceived(const std::vector<uint8_t>& bytes) {
    const hal::SmartPointer<hal::Variant> root = Parse(std::string(bytes.begin(), bytes.end()));
    hal::SmartPointer<hal::Variant> received = root->get("saveData");
    if (!received) {
        received = root->get("SaveData");
    }
    if (!received) {
        hal::debugPrint("ERROR! Failed to find TvSaveData / TvSaveData within parsed JSON!");
        onFailed(0);
        return;
    }
    dirty = false;
    uploadScheduled = false;
    if (firstLoad) {
        firstLoad = false;
        const hal::SmartPointer<hal::Variant> local = readLocal();
        if (local && local->getInt(kSaveTimeKey) > received->getInt(kSaveTimeKey)) {
            received = local;
        }
    }
    data = received;
    if (delegate != nullptr) {
        delegate->saveDataLoaded();
    }
}

void TvSaveData::onUploaded() {
    if (delegate != nullptr) {
        delegate->saveDataUploaded();
    }
}

void TvSaveData::onFailed(int32_t code) {
    hal::debugPrint("Failed to get cloud data!");
    if (delegate == nullptr) {
        return;
    }
    if (pendingOperation == kDownloading) {
        delegate->saveDataDownloadFailed(code);
    } else if (pendingOperation == kUploading) {
        delegate->saveDataUploadFailed(code);
    }
}
