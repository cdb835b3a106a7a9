#include "tavira/tvbackend/MemberFiles.h"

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

enum MemberFileState : int32_t {
    kFileIdle = 0,
    kFileGetStart = 1,
    kFileGetWait = 2,
    kFileGetEnd = 3,
    kFileUploadStart = 4,
    kFileUploadWait = 5,
    kFileUploadEnd = 6,
    kFilePublishStart = 7,
    kFilePublishWait = 8,
    kFilePublishEnd = 9,
    kFileExistsStart = 13,
    kFileExistsWait = 14,
    kFileExistsEnd = 15,
};

constexpr size_t kPathMax = 127;
constexpr size_t kContentTypeMax = 31;
constexpr size_t kLocationMax = 255;
constexpr size_t kWatchedNameMax = 127;
constexpr size_t kLastModifiedMax = 63;
constexpr size_t kErrorCodeMax = 63;
constexpr int32_t kWatchedFiles = 3;
constexpr int32_t kStatusNotFound = 404;
constexpr size_t kAvatarRecordBytes = 256;
/// Room for the disposition and boundaries around the file's bytes.
constexpr size_t kUploadFramingBytes = 512;
constexpr const char* kArea = "tv";
constexpr const char* kTitlesPrefix = "titles:";
constexpr const char* kNoticePrefix = "/members/tv/";
constexpr const char* kCrLf = "\r\n";
/// The header's name and value: an upload writes them with no blank between, a publish with one.
constexpr const char* kUploadContentType = "Content-Type:multipart/form-data, boundary=";
constexpr const char* kPublishContentType = "Content-Type: multipart/form-data, boundary=";

struct WatchedFile {
    bool changed = false;
    char name[kWatchedNameMax + 1] = {}; ///< Nothing names one, so only an empty name matches.
    char lastModified[kLastModifiedMax + 1] = {};
};

struct MemberFileRecord {
    int32_t state = kFileIdle;
    int32_t error = kTvOk;
    char path[kPathMax + 1] = {};
    char contentType[kContentTypeMax + 1] = {};
    uint8_t* data = nullptr; ///< Owned: the downloaded file or the copy to upload.
    int32_t length = 0;
    char publishedLocation[kLocationMax + 1] = {};
    WatchedFile watched[kWatchedFiles];
    bool exists = false;
};

MemberFileRecord* gFiles = nullptr;
void* gAvatar = nullptr;

bool CanStart() {
    return gFiles != nullptr && gFiles->state == kFileIdle && gFiles->data == nullptr;
}

void FreeData() {
    tvmemFree(gFiles->data);
    gFiles->data = nullptr;
    gFiles->length = 0;
}

bool CopyData(const uint8_t* bytes, size_t count) {
    gFiles->data = static_cast<uint8_t*>(tvmemAlloc(count + 1));
    if (gFiles->data == nullptr) {
        return false;
    }
    if (count > 0) {
        std::memcpy(gFiles->data, bytes, count);
    }
    gFiles->data[count] = 0;
    gFiles->length = static_cast<int32_t>(count);
    return true;
}

/// The ticket, or null: then the caller waits, or on a failed sign-in ends in `endState` with `error`.
const TvTicket* TicketOrEnd(int32_t endState, int32_t error) {
    bool failed = false;
    const TvTicket* ticket = accountGetTicket(&failed);
    if (ticket == nullptr && failed) {
        gFiles->state = endState;
        gFiles->error = error;
    }
    return ticket;
}

/// The member address of `path` with the ticket; a "titles:" path gives the title's public file without one.
std::string AddressOf(const TvTicket& ticket, const char* path) {
    std::string address = tvBuildMemberUrl(ticket.fields[kTvTicketVorlanId], kArea, path);
    if (address.empty() || std::strncmp(path, kTitlesPrefix, std::strlen(kTitlesPrefix)) == 0) {
        return address;
    }
    address += "?ticket=";
    return tvUrlEncode(address, ticket.fields[kTvTicketText] != nullptr ? ticket.fields[kTvTicketText] : "");
}

std::string Directory() {
    char directory[kPathMax + 1] = {};
    tvPathDirectory(gFiles->path, directory, kPathMax);
    return directory;
}

void AppendText(std::vector<uint8_t>& body, std::string_view text) {
    body.insert(body.end(), text.begin(), text.end());
}

/// The boundary is "----" and the SHA-1 digest of the bytes.
std::string Boundary() {
    std::array<char, 41> digest{};
    tvSha1Hex(gFiles->data, static_cast<size_t>(gFiles->length), digest);
    return std::string("----") + digest.data();
}

std::vector<uint8_t> UploadBody(const std::string& boundary) {
    char fileName[kPathMax + 1] = {};
    tvPathBaseName(gFiles->path, fileName, kPathMax);
    std::vector<uint8_t> body;
    body.reserve(static_cast<size_t>(gFiles->length) + kUploadFramingBytes);
    AppendText(body, "--" + boundary);
    AppendText(body, std::string(kCrLf) + "Content-Disposition: form-data; name=\"fileToUpload\"; filename=\"" +
                         fileName + "\"");
    AppendText(body, std::string(kCrLf) + "Content-Type: " + gFiles->contentType + kCrLf + kCrLf);
    body.insert(body.end(), gFiles->data, gFiles->data + gFiles->length);
    AppendText(body, std::string(kCrLf) + "--" + boundary + "--" + kCrLf);
    return body;
}

bool PostUpload(const std::string& address, const char* contentTypeHeader) {
    const std::string boundary = Boundary();
    const std::vector<uint8_t> body = UploadBody(boundary);
    const std::string headers = contentTypeHeader + boundary;
    return httpStartPost(address.c_str(), body.data(), headers.c_str(), static_cast<int32_t>(body.size()),
                         kTvHttpSlotBackEnd, false) != 0;
}

const char* Poll(int32_t& length, int32_t& status) {
    return httpGetResult(kTvHttpSlotBackEnd, &length, &status);
}

void StartGet() {
    const TvTicket* ticket = TicketOrEnd(kFileIdle, kTvNoTicketOrStatus);
    if (ticket != nullptr &&
        httpStartGet(AddressOf(*ticket, gFiles->path).c_str(), nullptr, kTvHttpSlotBackEnd, kTvReplyLimitMemberFile)) {
        gFiles->state = kFileGetWait;
    }
}

void NoteWatchedModified() {
    for (WatchedFile& file : gFiles->watched) {
        if (std::strcmp(file.name, gFiles->path) == 0) {
            std::snprintf(file.lastModified, sizeof(file.lastModified), "%s", httpGetLastModified(kTvHttpSlotBackEnd));
        }
    }
}

/// An error element whose own "Code" is "DoesNotExist".
bool NamesMissingFile(const char* reply, int32_t length) {
    const char* element = length > 0 ? std::strstr(reply, "<Error") : nullptr;
    char code[kErrorCodeMax + 1] = {};
    return element != nullptr && tvXmlAttr(element, "Code", code, kErrorCodeMax) != nullptr &&
           std::strcmp(code, "DoesNotExist") == 0;
}

void FinishGet() {
    int32_t length = 0;
    int32_t status = 0;
    const char* reply = Poll(length, status);
    if (reply == nullptr) {
        return;
    }
    if (tvIsStatusOk(status)) {
        if (!CopyData(reinterpret_cast<const uint8_t*>(reply), static_cast<size_t>(length))) {
            gFiles->error = kTvFailed;
        }
        NoteWatchedModified();
    } else {
        gFiles->error = NamesMissingFile(reply, length) ? kTvNoSuchMemberFile : kTvNoTicketOrStatus;
    }
    httpRelease(kTvHttpSlotBackEnd);
    gFiles->state = kFileGetEnd;
}

void StartUpload() {
    const TvTicket* ticket = TicketOrEnd(kFileUploadEnd, kTvNoTicketOrStatus);
    if (ticket != nullptr && PostUpload(AddressOf(*ticket, Directory().c_str()), kUploadContentType)) {
        gFiles->state = kFileUploadWait;
    }
}

void FinishUpload() {
    int32_t length = 0;
    int32_t status = 0;
    if (Poll(length, status) == nullptr) {
        return;
    }
    gFiles->error = tvIsStatusOk(status) ? kTvOk : kTvNoTicketOrStatus;
    httpRelease(kTvHttpSlotBackEnd);
    gFiles->state = kFileUploadEnd;
}

void StartPublish() {
    const TvTicket* ticket = TicketOrEnd(kFilePublishEnd, kTvFailed);
    if (ticket == nullptr) {
        return;
    }
    const char* id = ticket->fields[kTvTicketVorlanId] != nullptr ? ticket->fields[kTvTicketVorlanId] : "";
    const std::string published = Directory() + "publish/" + id;
    if (PostUpload(AddressOf(*ticket, published.c_str()), kPublishContentType)) {
        gFiles->state = kFilePublishWait;
    }
}

void FinishPublish() {
    int32_t length = 0;
    int32_t status = 0;
    if (Poll(length, status) == nullptr) {
        return;
    }
    if (tvIsStatusOk(status)) {
        std::snprintf(gFiles->publishedLocation, sizeof(gFiles->publishedLocation), "%s",
                      httpGetLocation(kTvHttpSlotBackEnd));
    } else {
        gFiles->error = kTvNoTicketOrStatus;
    }
    httpRelease(kTvHttpSlotBackEnd);
    gFiles->state = kFilePublishEnd;
}

void StartExists() {
    const TvTicket* ticket = TicketOrEnd(kFileIdle, kTvNoTicketOrStatus);
    if (ticket != nullptr && httpStartHead(AddressOf(*ticket, gFiles->path).c_str(), kTvHttpSlotBackEnd)) {
        gFiles->state = kFileExistsWait;
    }
}

/// A missing file is an answer, not an error.
void FinishExists() {
    int32_t length = 0;
    int32_t status = 0;
    if (Poll(length, status) == nullptr) {
        return;
    }
    gFiles->exists = tvIsStatusOk(status);
    gFiles->error = gFiles->exists || status == kStatusNotFound ? kTvOk : kTvNoTicketOrStatus;
    httpRelease(kTvHttpSlotBackEnd);
    gFiles->state = kFileExistsEnd;
}

void EndTransfer() {
    FreeData();
    gFiles->state = kFileIdle;
}

int32_t StartTransfer(int32_t state, const char* path, const char* contentType, const uint8_t* bytes, int32_t count) {
    if (!CanStart() || count < 0 || (bytes == nullptr && count > 0)) {
        return 0;
    }
    if (!CopyData(bytes, static_cast<size_t>(count))) {
        return 0;
    }
    std::snprintf(gFiles->path, sizeof(gFiles->path), "%s", path != nullptr ? path : "");
    std::snprintf(gFiles->contentType, sizeof(gFiles->contentType), "%s", contentType != nullptr ? contentType : "");
    gFiles->state = state;
    gFiles->error = kTvOk;
    return 1;
}

WatchedFile* WatchedNamed(const char* name) {
    if (gFiles == nullptr || name == nullptr) {
        return nullptr;
    }
    for (WatchedFile& file : gFiles->watched) {
        if (std::strcmp(file.name, name) == 0) {
            return &file;
        }
    }
    return nullptr;
}

} // namespace

void memberFileInit() {
    if (gFiles == nullptr) {
        gFiles = new MemberFileRecord{};
    }
}

void avatarInit() {
    if (gAvatar != nullptr) {
        return;
    }
    gAvatar = tvmemAlloc(kAvatarRecordBytes);
    if (gAvatar == nullptr) {
        tvLog("*** ERROR:avatar:malloc failed: %d bytes\n", static_cast<int>(kAvatarRecordBytes));
        return;
    }
    std::memset(gAvatar, 0, kAvatarRecordBytes);
}

void memberFileUpdate() {
    if (gFiles == nullptr) {
        return;
    }
    switch (gFiles->state) {
    case kFileGetStart:
        StartGet();
        break;
    case kFileGetWait:
        FinishGet();
        break;
    case kFileUploadStart:
        StartUpload();
        break;
    case kFileUploadWait:
        FinishUpload();
        break;
    case kFilePublishStart:
        StartPublish();
        break;
    case kFilePublishWait:
        FinishPublish();
        break;
    case kFileExistsStart:
        StartExists();
        break;
    case kFileExistsWait:
        FinishExists();
        break;
    case kFileGetEnd:
    case kFileExistsEnd:
        gFiles->state = kFileIdle;
        break;
    case kFileUploadEnd:
    case kFilePublishEnd:
        EndTransfer();
        break;
    default:
        break;
    }
}

int32_t memberFileGet(const char* path) {
    if (!CanStart()) {
        return 0;
    }
    std::snprintf(gFiles->path, sizeof(gFiles->path), "%s", path != nullptr ? path : "");
    gFiles->state = kFileGetStart;
    gFiles->error = kTvOk;
    return 1;
}

int32_t memberFileExists(const char* path) {
    if (!CanStart()) {
        return 0;
    }
    std::snprintf(gFiles->path, sizeof(gFiles->path), "%s", path != nullptr ? path : "");
    gFiles->state = kFileExistsStart;
    gFiles->error = kTvOk;
    return 1;
}

int32_t memberFileUpload(const char* path, const char* contentType, const uint8_t* bytes, int32_t count) {
    return StartTransfer(kFileUploadStart, path, contentType, bytes, count);
}

int32_t memberFilePublish(const char* path, const char* contentType, const uint8_t* bytes, int32_t count) {
    return StartTransfer(kFilePublishStart, path, contentType, bytes, count);
}

bool memberFileIsBusy() {
    return gFiles != nullptr && gFiles->state != kFileIdle;
}

int32_t memberFileGetError() {
    return gFiles != nullptr ? gFiles->error : kTvOk;
}

const uint8_t* memberFileGetData() {
    return gFiles != nullptr ? gFiles->data : nullptr;
}

int32_t memberFileGetLength() {
    return gFiles != nullptr ? gFiles->length : 0;
}

void memberFileFreeData() {
    if (gFiles != nullptr) {
        FreeData();
    }
}

bool memberFileGetExists() {
    return gFiles != nullptr && gFiles->exists;
}

const char* memberFileGetPublishedLocation() {
    return gFiles != nullptr ? gFiles->publishedLocation : "";
}

int32_t memberFileIsWatchedChanged(const char* name) {
    const WatchedFile* file = WatchedNamed(name);
    return file != nullptr && file->changed ? 1 : 0;
}

void memberFileClearChanged(const char* name) {
    if (WatchedFile* file = WatchedNamed(name)) {
        file->changed = false;
    }
}

void memberFileChangedNotice(const char* value) {
    char owner[kPathMax + 1] = {};
    char name[kWatchedNameMax + 1] = {};
    if (gFiles == nullptr || !tvSplitPrefixedPath(value, kNoticePrefix, owner, kPathMax, name, kWatchedNameMax)) {
        return;
    }
    const char* id = accountTicketField(kTvTicketVorlanId);
    if (accountTicketField(kTvTicketText) == nullptr || id == nullptr || std::strcmp(id, owner) != 0) {
        return;
    }
    if (WatchedFile* file = WatchedNamed(name)) {
        file->changed = true;
    }
}
