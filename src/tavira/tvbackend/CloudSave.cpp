#include "tavira/tvbackend/CloudSave.h"

#include "tavira/tvbackend/Account.h"
#include "tavira/tvbackend/BackEnd.h"
#include "tavira/tvbackend/Http.h"
#include "tavira/tvbackend/Util.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

enum CloudSaveState : int32_t {
    kCloudIdle = 0,
    kCloudManifestStart = 1,
    kCloudManifestWait = 2,
    kCloudManifestFailed = 3,
    kCloudDownloadStart = 4,
    kCloudDownloadWait = 5,
    kCloudDownloadFailed = 6,
    kCloudUploadStart = 7,
    kCloudUploadWait = 8,
    kCloudUploadFailed = 9,
};

constexpr int32_t kCloudSlots = 2;
constexpr size_t kFileNameMax = 127;
constexpr size_t kNumberTextMax = 15;
constexpr size_t kHardwareIdMax = 63;
constexpr size_t kEntryTextMax = 31;
constexpr size_t kFilesTextMax = 2047;
constexpr size_t kFileElementMax = 599;
/// Room for the form fields and boundaries around the file's bytes.
constexpr size_t kUploadFramingBytes = 4096;
constexpr int32_t kNotListed = -1;
constexpr int32_t kStatusOk = 200;
constexpr int32_t kStatusSuccess = 1;
constexpr const char* kDefaultHardwareId = "QEV-IOS9";
constexpr const char* kContentType = "application/octet-stream";
constexpr const char* kSaveFileFormat = "save%d.save";
constexpr const char* kUploadLastModified = "2015-11-11T00:00:00";
constexpr const char* kCrLf = "\r\n";

/// What the manifest says of one slot's file.
struct CloudSlotEntry {
    bool present = false;
    int32_t id = 0;
    int32_t size = 0;
    int32_t version = kNotListed;
    char path[kEntryTextMax + 1] = {};
    char md5Hash[kEntryTextMax + 1] = {};
    char userLastModified[kEntryTextMax + 1] = {};
    char serverLastModifiedUtc[kEntryTextMax + 1] = {};
    char lastHardwareId[kEntryTextMax + 1] = {};
    char lastIp[kEntryTextMax + 1] = {};
};

struct CloudSaveRecord {
    int32_t state = kCloudIdle;
    int32_t error = kTvOk;
    char fileName[kFileNameMax + 1] = {};
    const char* contentType = kContentType;
    const uint8_t* uploadData = nullptr; ///< The caller's bytes, alive until the upload ends.
    int32_t uploadLength = 0;
    char fileIdText[kNumberTextMax + 1] = {};
    char hardwareId[kHardwareIdMax + 1] = {};
    char expectedVersionText[kNumberTextMax + 1] = {};
    int32_t slotIndex = 0;
    TvServices::TvServicesCloudDelegate* delegate = nullptr;
    CloudSlotEntry slots[kCloudSlots];
};

CloudSaveRecord* gCloud = nullptr;

bool IsSlot(int32_t slot) {
    return slot >= 0 && slot < kCloudSlots;
}

std::string SaveFileName(int32_t slot) {
    char name[kFileNameMax + 1] = {};
    std::snprintf(name, sizeof(name), kSaveFileFormat, slot);
    return name;
}

/// The ticket text, or null: then the module waits, or on a failed sign-in moves to `failedState` with -2.
const char* TicketOrFail(int32_t failedState) {
    bool failed = false;
    const TvTicket* ticket = accountGetTicket(&failed);
    if (ticket == nullptr && failed) {
        gCloud->state = failedState;
        gCloud->error = kTvNoTicketOrStatus;
    }
    return ticket != nullptr ? ticket->fields[kTvTicketText] : nullptr;
}

/// A file's reply is the save itself; the manifest's and an upload's are documents of the service.
size_t ReplyLimitOf(const char* method) {
    if (std::strcmp(method, "GetFile") == 0) {
        return kTvReplyLimitSaveSlot;
    }
    return std::strcmp(method, "GetCloudSaveManifest") == 0 ? kTvReplyLimitManifest : kTvReplyLimitService;
}

bool StartPost(const char* method, const uint8_t* body, size_t length, const char* headers) {
    const std::string url = tvBuildServiceUrl("cloudsave.asmx", method, true);
    return httpStartPost(url.c_str(), body, headers, static_cast<int32_t>(length), kTvHttpSlotBackEnd, true,
                         ReplyLimitOf(method)) != 0;
}

bool StartFormPost(const char* method, std::string& form) {
    tvFormFinish(form);
    return StartPost(method, reinterpret_cast<const uint8_t*>(form.data()), form.size(), nullptr);
}

/// The finished request, or null while it is in flight.
const char* Poll(int32_t& length, int32_t& status) {
    return httpGetResult(kTvHttpSlotBackEnd, &length, &status);
}

bool Succeeded(const char* reply, int32_t status) {
    return status == kStatusOk && tvXmlElementInt(reply, "Status") == kStatusSuccess;
}

void StartManifest() {
    const char* ticket = TicketOrFail(kCloudManifestFailed);
    if (ticket == nullptr) {
        return;
    }
    std::string form;
    tvFormAppend(&form, "ticket", ticket);
    if (StartFormPost("GetCloudSaveManifest", form)) {
        gCloud->state = kCloudManifestWait;
    }
}

void ReadEntry(const char* element, CloudSlotEntry& entry) {
    tvXmlAttr(element, "Path", entry.path, kEntryTextMax);
    entry.id = tvXmlAttrInt(element, "Id");
    entry.size = tvXmlAttrInt(element, "Size");
    entry.version = tvXmlAttrInt(element, "Version");
    tvXmlAttr(element, "MD5Hash", entry.md5Hash, kEntryTextMax);
    tvXmlAttr(element, "UserLastModified", entry.userLastModified, kEntryTextMax);
    tvXmlAttr(element, "ServerLastModifiedUtc", entry.serverLastModifiedUtc, kEntryTextMax);
    tvXmlAttr(element, "LastHardwareId", entry.lastHardwareId, kEntryTextMax);
    tvXmlAttr(element, "LastIP", entry.lastIp, kEntryTextMax);
    entry.present = true;
}

/// One "<File .../>" element: fills the entry of the slot whose file it names; other files are skipped.
void ReadFileElement(const char* element) {
    char path[kEntryTextMax + 1] = {};
    if (tvXmlAttr(element, "Path", path, kEntryTextMax) == nullptr) {
        return;
    }
    for (int32_t slot = 0; slot < kCloudSlots; ++slot) {
        if (SaveFileName(slot) == path) {
            ReadEntry(element, gCloud->slots[slot]);
        }
    }
}

void ReadManifest(const char* reply) {
    std::vector<char> files(kFilesTextMax + 1, '\0');
    tvXmlElementText(reply, files.data(), "Files", kFilesTextMax);
    char element[kFileElementMax + 1] = {};
    for (const char* at = std::strstr(files.data(), "<File"); at != nullptr; at = std::strstr(at + 1, "<File")) {
        if (tvCopyUntil(at, "/>", element, kFileElementMax) != nullptr) {
            ReadFileElement(element);
        }
    }
}

void FinishManifest() {
    int32_t length = 0;
    int32_t status = 0;
    const char* reply = Poll(length, status);
    if (reply == nullptr) {
        return;
    }
    if (Succeeded(reply, status)) {
        ReadManifest(reply);
        gCloud->state = kCloudIdle;
        const CloudSlotEntry* slots = gCloud->slots;
        if (gCloud->delegate != nullptr) {
            gCloud->delegate->OnSyncChoice(slots[0].present, slots[1].present, slots[0].version, slots[1].version);
        }
    } else {
        gCloud->state = kCloudManifestFailed;
    }
    httpRelease(kTvHttpSlotBackEnd);
}

void StartDownload() {
    const char* ticket = TicketOrFail(kCloudDownloadFailed);
    if (ticket == nullptr) {
        return;
    }
    std::string form;
    std::string* at = tvFormAppend(&form, "ticket", ticket);
    at = tvFormAppend(at, "fileId", gCloud->fileIdText);
    at = tvFormAppend(at, "resolveType", "None");
    tvFormAppend(at, "hardwareId", gCloud->hardwareId);
    if (StartFormPost("GetFile", form)) {
        gCloud->state = kCloudDownloadWait;
    }
}

void FinishDownload() {
    int32_t length = 0;
    int32_t status = 0;
    const char* reply = Poll(length, status);
    if (reply == nullptr) {
        return;
    }
    // A sealed reply that does not open whole never gets here as a success: the layer fails it.
    if (status == kStatusOk) {
        gCloud->state = kCloudIdle;
        if (gCloud->delegate != nullptr) {
            const auto* bytes = reinterpret_cast<const uint8_t*>(reply);
            gCloud->delegate->OnDownloadComplete({bytes, static_cast<size_t>(length)}, gCloud->slotIndex);
        }
    } else {
        gCloud->state = kCloudDownloadFailed;
    }
    httpRelease(kTvHttpSlotBackEnd);
}

void AppendText(std::vector<uint8_t>& body, std::string_view text) {
    body.insert(body.end(), text.begin(), text.end());
}

void AppendField(std::vector<uint8_t>& body, const std::string& boundary, const char* name, const char* value) {
    AppendText(body, "--" + boundary + kCrLf);
    AppendText(body, std::string("Content-Disposition: form-data; name=\"") + name + "\"" + kCrLf + kCrLf);
    AppendText(body, value);
    AppendText(body, kCrLf);
}

/// The fields, then the file part; the file's bytes may hold zeros, so the body is counted, never measured.
std::vector<uint8_t> UploadBody(const std::string& boundary, const char* ticket) {
    std::vector<uint8_t> body;
    body.reserve(static_cast<size_t>(gCloud->uploadLength) + kUploadFramingBytes);
    AppendText(body, std::string(kCrLf) + kCrLf);
    AppendField(body, boundary, "ticket", ticket);
    AppendField(body, boundary, "hardwareId", gCloud->hardwareId);
    AppendField(body, boundary, "resolveType", "None");
    AppendField(body, boundary, "lastModified", kUploadLastModified);
    AppendField(body, boundary, "expectedVersion", gCloud->expectedVersionText);
    AppendText(body, "--" + boundary + kCrLf);
    AppendText(body, std::string("Content-Disposition: form-data; name=\"file1\"; filename=\"") + gCloud->fileName +
                         "\"" + kCrLf);
    AppendText(body, std::string("Content-Type: ") + gCloud->contentType + kCrLf + kCrLf);
    body.insert(body.end(), gCloud->uploadData, gCloud->uploadData + gCloud->uploadLength);
    AppendText(body, std::string(kCrLf) + "--" + boundary + "--" + kCrLf);
    return body;
}

void StartUpload() {
    const char* ticket = TicketOrFail(kCloudUploadFailed);
    if (ticket == nullptr) {
        return;
    }
    std::array<char, 41> digest{};
    tvSha1Hex(gCloud->uploadData, static_cast<size_t>(gCloud->uploadLength), digest);
    const std::string boundary = std::string("----") + digest.data();
    const std::vector<uint8_t> body = UploadBody(boundary, ticket);
    const std::string headers = "Content-Type: multipart/form-data; boundary=" + boundary;
    if (StartPost("PostFile", body.data(), body.size(), headers.c_str())) {
        gCloud->state = kCloudUploadWait;
    }
}

void FinishUpload() {
    int32_t length = 0;
    int32_t status = 0;
    const char* reply = Poll(length, status);
    if (reply == nullptr) {
        return;
    }
    if (Succeeded(reply, status)) {
        gCloud->state = kCloudIdle;
        if (gCloud->delegate != nullptr) {
            gCloud->delegate->OnTransferDone(gCloud->slotIndex, gCloud->slots[gCloud->slotIndex].version);
        }
    } else {
        // The raised version stays, so the next upload without a manifest sends the one after it.
        gCloud->state = kCloudUploadFailed;
    }
    httpRelease(kTvHttpSlotBackEnd);
}

} // namespace

void cloudsaveInit() {
    if (gCloud == nullptr) {
        gCloud = new CloudSaveRecord{};
        std::snprintf(gCloud->hardwareId, sizeof(gCloud->hardwareId), "%s", kDefaultHardwareId);
    }
}

void cloudsaveUpdate() {
    if (gCloud == nullptr) {
        return;
    }
    switch (gCloud->state) {
    case kCloudManifestStart:
        StartManifest();
        break;
    case kCloudManifestWait:
        FinishManifest();
        break;
    case kCloudDownloadStart:
        StartDownload();
        break;
    case kCloudDownloadWait:
        FinishDownload();
        break;
    case kCloudUploadStart:
        StartUpload();
        break;
    case kCloudUploadWait:
        FinishUpload();
        break;
    case kCloudManifestFailed:
    case kCloudDownloadFailed:
    case kCloudUploadFailed:
        gCloud->state = kCloudIdle;
        break;
    default:
        break;
    }
}

void cloudsaveSetDelegate(TvServices::TvServicesCloudDelegate* delegate) {
    if (gCloud != nullptr) {
        gCloud->delegate = delegate;
    }
}

void cloudsaveSetHardwareId(const char* id) {
    if (gCloud != nullptr && id != nullptr) {
        std::snprintf(gCloud->hardwareId, sizeof(gCloud->hardwareId), "%s", id);
    }
}

bool cloudsaveIsBusy() {
    return gCloud != nullptr && gCloud->state != kCloudIdle;
}

int32_t cloudsaveGetError() {
    return gCloud != nullptr ? gCloud->error : kTvOk;
}

bool cloudsaveRequestManifest() {
    if (gCloud == nullptr || cloudsaveIsBusy()) {
        return false;
    }
    gCloud->state = kCloudManifestStart;
    gCloud->error = kTvOk;
    for (CloudSlotEntry& entry : gCloud->slots) {
        entry.present = false;
        entry.version = kNotListed;
    }
    return true;
}

bool cloudsaveUploadSlot(std::span<const uint8_t> file, int32_t slot) {
    if (gCloud == nullptr || cloudsaveIsBusy() || !IsSlot(slot)) {
        return false;
    }
    gCloud->state = kCloudUploadStart;
    gCloud->error = kTvOk;
    gCloud->uploadData = file.data();
    gCloud->uploadLength = static_cast<int32_t>(file.size());
    gCloud->slotIndex = slot;
    std::snprintf(gCloud->fileName, sizeof(gCloud->fileName), kSaveFileFormat, slot);
    gCloud->contentType = kContentType;
    const int32_t version = ++gCloud->slots[slot].version;
    std::snprintf(gCloud->expectedVersionText, sizeof(gCloud->expectedVersionText), "%d", version);
    return true;
}

bool cloudsaveDownloadSlot(int32_t slot) {
    if (gCloud == nullptr || !IsSlot(slot) || cloudsaveIsBusy() || !gCloud->slots[slot].present) {
        return false;
    }
    gCloud->state = kCloudDownloadStart;
    gCloud->error = kTvOk;
    gCloud->slotIndex = slot;
    std::snprintf(gCloud->fileIdText, sizeof(gCloud->fileIdText), "%d", gCloud->slots[slot].id);
    return true;
}
