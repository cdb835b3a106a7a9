#include "tavira/tvbackend/Config.h"

#include "tavira/hal/common/Debug.h"

#include <cstdio>
#include <cstring>

namespace {

/// Fixed once at start; each field keeps its stated width.
struct ConfigRecord {
    char environment[8] = {};
    char cloudScheme[8] = {};
    char serviceVersion[8] = {};
    char area[8] = {};
    char platformCode[8] = {};
    char platform[16] = {};
    char titleName[16] = {};
    char titleNameAlt[16] = {};
    char titleDirectory[16] = {};
    bool flag = false;
};

// Member addresses carry the ticket, so they go over verified TLS.
constexpr const char* kCloudScheme = "https";
constexpr const char* kServiceVersion = "11";
constexpr const char* kArea = "tv";
constexpr const char* kPlatformCode = "pc";

ConfigRecord* gConfig = nullptr;

template <size_t N>
void Store(char (&field)[N], const char* text) {
    std::snprintf(field, N, "%s", text != nullptr ? text : "");
}

const ConfigRecord& Record() {
    static const ConfigRecord empty;
    return gConfig != nullptr ? *gConfig : empty;
}

/// The value, after asserting that the record gave one ("Assert test failed").
const char* Required(const char* value) {
    const bool test = value[0] != '\0';
    HAL_ASSERT(test);
    return value;
}

} // namespace

void configInit(const char* titleDirectory, const char* titleName, const char* platform, const char* environment) {
    if (gConfig != nullptr) {
        return;
    }
    gConfig = new ConfigRecord{};
    Store(gConfig->environment, environment);
    Store(gConfig->cloudScheme, kCloudScheme);
    Store(gConfig->serviceVersion, kServiceVersion);
    Store(gConfig->area, kArea);
    Store(gConfig->platformCode, kPlatformCode);
    Store(gConfig->platform, platform);
    Store(gConfig->titleName, titleName);
    Store(gConfig->titleNameAlt, titleName);
    Store(gConfig->titleDirectory, titleDirectory);
}

const char* configGetEnvironment() {
    return Record().environment;
}

const char* configGetCloudScheme() {
    return Record().cloudScheme;
}

const char* configGetServiceVersion() {
    return Record().serviceVersion;
}

const char* configGetPlatform() {
    return Record().platform;
}

const char* configGetTitleName() {
    return Record().titleName;
}

const char* configGetTitleNameAlt() {
    return Record().titleNameAlt;
}

const char* configGetTitleDirectory() {
    return Record().titleDirectory;
}

const char* configGetArea() {
    return Required(Record().area);
}

const char* configGetPlatformCode() {
    return Required(Record().platformCode);
}

bool configHasArea() {
    return Record().area[0] != '\0';
}

bool configGetFlag() {
    return Record().flag;
}

void configClearFlag() {
    if (gConfig != nullptr) {
        gConfig->flag = false;
    }
}

std::string tvBuildTitleFileName(const char* prefix, const char* middle, const char* suffix) {
    const char* title = configGetTitleName();
    const char* alternative = configGetTitleNameAlt();
    std::string name = prefix != nullptr ? prefix : "";
    name += std::strcmp(title, alternative) != 0 ? alternative : title;
    name += "/";
    name += middle != nullptr ? middle : "";
    name += configGetArea();
    const char* platformCode = configGetPlatformCode();
    if (std::strcmp(platformCode, "ps4") == 0 || std::strcmp(platformCode, "xboxone") == 0) {
        name += platformCode;
    }
    name += suffix != nullptr ? suffix : "";
    return name;
}
