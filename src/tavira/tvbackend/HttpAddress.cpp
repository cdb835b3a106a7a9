#include "tavira/tvbackend/Http.h"

#include "desktop/Reachability.h"
#include "tavira/hal/common/Http.h"
#include "tavira/tvbackend/Config.h"
#include "tavira/tvbackend/Settings.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>

namespace {

constexpr int32_t kFirstOkStatus = 200;
constexpr int32_t kLastOkStatus = 299;
constexpr const char* kTitlesPrefix = "titles:";
// The title's public files carry no ticket, and live on the same plain host as the countries and documents.
constexpr const char* kPublicFileScheme = "http";

constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr size_t kDateWordMax = 10;
constexpr size_t kWeekdayMax = 9;
constexpr int kFirstYear = 1900;

/// One word of a date up to the stop character; false when missing or too long.
bool ReadDateWord(const char*& at, char stop, char (&word)[kDateWordMax + 1]) {
    const char* end = std::strchr(at, stop);
    if (end == nullptr || end == at || static_cast<size_t>(end - at) > kDateWordMax) {
        return false;
    }
    std::memcpy(word, at, static_cast<size_t>(end - at));
    word[end - at] = '\0';
    at = end + 1;
    return true;
}

int MonthIndex(const char* name) {
    for (int month = 0; month < static_cast<int>(std::size(kMonths)); ++month) {
        if (std::strcmp(kMonths[month], name) == 0) {
            return month;
        }
    }
    return -1;
}

/// "<environment>.<domain>"; empty without a domain.
std::string HostPart(const std::string& domain) {
    if (domain.empty()) {
        return {};
    }
    return std::string(configGetEnvironment()) + "." + domain;
}

bool IsIdCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

std::string TitleFileUrl(const char* path) {
    const std::string host = HostPart(tvSettingFileDomain());
    if (host.empty()) {
        return {};
    }
    return std::string(kPublicFileScheme) + "://" + host + "/Titles/" + configGetTitleDirectory() + "/pcvos/" +
           (path + std::strlen(kTitlesPrefix));
}

} // namespace

time_t tvParseHttpDate(const char* text) {
    if (text == nullptr) {
        return 0;
    }
    const char* space = std::strchr(text, ' ');
    if (space == nullptr || static_cast<size_t>(space - text) > kWeekdayMax) {
        return 0;
    }
    const char* at = space + 1;
    char day[kDateWordMax + 1], month[kDateWordMax + 1], year[kDateWordMax + 1];
    char hour[kDateWordMax + 1], minute[kDateWordMax + 1], second[kDateWordMax + 1];
    if (!ReadDateWord(at, ' ', day) || !ReadDateWord(at, ' ', month) || !ReadDateWord(at, ' ', year) ||
        !ReadDateWord(at, ':', hour) || !ReadDateWord(at, ':', minute) || !ReadDateWord(at, ' ', second)) {
        return 0;
    }
    const int monthIndex = MonthIndex(month);
    if (monthIndex < 0) {
        return 0;
    }
    tm fields{};
    fields.tm_mday = std::atoi(day);
    fields.tm_mon = monthIndex;
    fields.tm_year = std::atoi(year) - kFirstYear;
    fields.tm_hour = std::atoi(hour);
    fields.tm_min = std::atoi(minute);
    fields.tm_sec = std::atoi(second);
    // HTTP dates are always GMT.
    const time_t seconds = timegm(&fields);
    return seconds == static_cast<time_t>(-1) ? 0 : seconds;
}

bool tvIsStatusOk(int32_t status) {
    return status >= kFirstOkStatus && status <= kLastOkStatus;
}

bool tvIsNetworkReachable() {
    std::vector<std::string> hosts = tvSettingHosts(configGetEnvironment());
    if (hosts.empty()) {
        Desktop::SetReachabilityHosts({});
        return false;
    }
    Desktop::SetReachabilityHosts(std::move(hosts));
    return hal::Http::isNetworkReachable();
}

bool tvIsSafeAccountId(const char* id) {
    if (id == nullptr || *id == '\0') {
        return false;
    }
    for (const char* c = id; *c != '\0'; ++c) {
        if (!IsIdCharacter(*c)) {
            return false;
        }
    }
    return true;
}

std::string tvBuildServiceUrl(const char* service, const char* method, bool secure) {
    const std::string host = HostPart(tvSettingServiceDomain());
    if (host.empty()) {
        return {};
    }
    return std::string(secure ? "https" : "http") + "://" + host + "/" + configGetTitleDirectory() + "/" +
           configGetServiceVersion() + "/gameservices/" + service + "/" + method;
}

std::string tvBuildMemberUrl(const char* accountId, const char* area, const char* path) {
    if (path == nullptr) {
        return {};
    }
    if (std::strncmp(path, kTitlesPrefix, std::strlen(kTitlesPrefix)) == 0) {
        return TitleFileUrl(path);
    }
    const std::string host = HostPart(tvSettingServiceDomain());
    if (host.empty() || !tvIsSafeAccountId(accountId)) {
        return {};
    }
    return std::string(configGetCloudScheme()) + "://" + host + "/cloud/" + configGetServiceVersion() +
           "/cloudservices/members/" + area + "/" + accountId + "/" + path;
}

std::string tvBuildFileUrl(const char* path) {
    const std::string host = HostPart(tvSettingFileDomain());
    if (host.empty()) {
        return {};
    }
    return std::string(kPublicFileScheme) + "://" + host + path;
}
