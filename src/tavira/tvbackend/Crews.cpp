#include "tavira/tvbackend/Crews.h"

#include "tavira/tvbackend/BackEnd.h"

#include <cstdio>
#include <vector>

namespace {

enum CrewsState : int32_t {
    kCrewsIdle = 0,
    kCrewsList = 1,
    kCrewsFindByName = 7,
    kCrewsQueryTag = 10,
    kCrewsTagRequest13 = 13,
    kCrewsSetActive = 16,
};

constexpr size_t kCrewNameMax = 127;
constexpr int32_t kQueryFlags = 4;
constexpr const char* kNoTag = "        ";

struct CrewsRecord {
    int32_t state = kCrewsIdle;
    int32_t error = kTvOk;
    size_t iterator = 0;
    std::vector<TvCrew> crews;
    char name[kCrewNameMax + 1] = {};
    char tag[sizeof(TvCrew::tag)] = {};
    int32_t requestedId = 0;
    bool queryFlags[kQueryFlags] = {};
};

CrewsRecord* gCrews = nullptr;

bool IsFree() {
    return gCrews != nullptr && gCrews->state == kCrewsIdle;
}

void StoreTag(const char* tag) {
    std::snprintf(gCrews->tag, sizeof(gCrews->tag), "%s", tag != nullptr ? tag : "");
}

int32_t StartWithTag(int32_t state, const char* tag) {
    if (!IsFree()) {
        return 0;
    }
    StoreTag(tag);
    gCrews->state = state;
    return 1;
}

} // namespace

void crewsInit() {
    if (gCrews == nullptr) {
        gCrews = new CrewsRecord{};
    }
}

int32_t crewsStart() {
    if (!IsFree()) {
        return 0;
    }
    gCrews->state = kCrewsList;
    return 1;
}

int32_t crewsFindByName(const char* name) {
    if (!IsFree()) {
        return 0;
    }
    std::snprintf(gCrews->name, sizeof(gCrews->name), "%s", name != nullptr ? name : "");
    gCrews->state = kCrewsFindByName;
    return 1;
}

int32_t crewsQueryTag(const char* tag) {
    if (!IsFree()) {
        return 0;
    }
    for (bool& flag : gCrews->queryFlags) {
        flag = false;
    }
    return StartWithTag(kCrewsQueryTag, tag);
}

int32_t crewsTagRequest13(const char* tag) {
    return StartWithTag(kCrewsTagRequest13, tag);
}

int32_t crewsTagRequest16(const char* tag) {
    return StartWithTag(kCrewsSetActive, tag);
}

int32_t crewsSetActive(int32_t crewId) {
    if (!IsFree()) {
        return 0;
    }
    if (gCrews->crews.empty()) {
        gCrews->error = kTvFailed;
        return 1;
    }
    if (gCrews->crews.front().id == crewId) {
        gCrews->error = kTvOk;
        return 1;
    }
    gCrews->requestedId = crewId;
    StoreTag(gCrews->crews.front().tag);
    gCrews->state = kCrewsSetActive;
    return 1;
}

int32_t crewsGetActiveId() {
    return gCrews != nullptr && !gCrews->crews.empty() ? gCrews->crews.front().id : -1;
}

const char* crewsGetActiveTag() {
    return gCrews != nullptr && !gCrews->crews.empty() ? gCrews->crews.front().tag : kNoTag;
}

void crewsRewind() {
    if (gCrews != nullptr) {
        gCrews->iterator = 0;
    }
}

int32_t crewsNext(TvCrew* crew) {
    if (gCrews == nullptr || crew == nullptr || gCrews->iterator >= gCrews->crews.size()) {
        return 0;
    }
    *crew = gCrews->crews[gCrews->iterator++];
    return 1;
}

bool crewsIsBusy() {
    return gCrews != nullptr && gCrews->state != kCrewsIdle;
}

int32_t crewsGetError() {
    return gCrews != nullptr ? gCrews->error : kTvOk;
}

bool crewsGetQueryFlag(int32_t index) {
    return gCrews != nullptr && index >= 0 && index < kQueryFlags && gCrews->queryFlags[index];
}
