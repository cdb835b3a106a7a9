#include "tavira/tvbackend/Countries.h"

#include "base/Log.h"
#include "tavira/tvbackend/BackEnd.h"
#include "tavira/tvbackend/Http.h"
#include "tavira/tvbackend/Util.h"

#include <cstring>
#include <string>

namespace {

enum CountriesState : int32_t { kCountriesIdle = 0, kCountriesStart = 1, kCountriesWait = 2, kCountriesEnd = 3 };

constexpr size_t kEntryMax = 255;
constexpr int32_t kStatusSuccess = 1;
constexpr const char* kDefaultLanguage = "en";

struct CountriesRecord {
    int32_t state = kCountriesIdle;
    int32_t error = kTvOk;
    char* list = nullptr;         ///< The reply, owned.
    const char* cursor = nullptr; ///< Within `list`.
    char* language = nullptr;
    std::string address = {}; ///< Of the request in flight, for the log.
};

CountriesRecord* gCountries = nullptr;

void StartRequest() {
    if (gCountries->list != nullptr) {
        gCountries->state = kCountriesEnd;
        return;
    }
    tvLog("*** COUNTRIES_PHASE_INIT\n");
    const char* language = gCountries->language != nullptr ? gCountries->language : kDefaultLanguage;
    const std::string url = tvBuildFileUrl((std::string("/global/tv/countries/") + language + ".xml").c_str());
    if (httpStartGet(url.c_str(), nullptr, kTvHttpSlotBackEnd, kTvReplyLimitCountryList) != 0) {
        gCountries->address = url;
        gCountries->state = kCountriesWait;
    }
}

void ReadReply() {
    int32_t length = 0;
    int32_t status = 0;
    const char* reply = httpGetResult(kTvHttpSlotBackEnd, &length, &status);
    if (reply == nullptr) {
        return;
    }
    if (tvIsStatusOk(status) && tvXmlElementInt(reply, "Status") == kStatusSuccess) {
        tvStrFree(gCountries->list);
        gCountries->list = tvStrDup(reply);
        gCountries->cursor = gCountries->list;
    } else {
        gCountries->error = tvIsStatusOk(status) ? tvMapErrorReply(reply) : kTvNoTicketOrStatus;
        tvLog("*** ERROR: countriesStartGet failed %d (%d)\n", gCountries->error, status);
        // A failure of the transport has had its line already.
        if (!tvIsStatusOk(status) && status >= 0) {
            LogError("%s: the country list: bad reply (HTTP status %d)", gCountries->address.c_str(), status);
        } else if (tvIsStatusOk(status)) {
            LogError("%s: the country list: bad reply (its status is not success)", gCountries->address.c_str());
        }
    }
    httpRelease(kTvHttpSlotBackEnd);
    gCountries->state = kCountriesEnd;
}

} // namespace

void countriesInit() {
    if (gCountries == nullptr) {
        gCountries = new CountriesRecord{};
    }
}

void countriesUpdate() {
    if (gCountries == nullptr) {
        return;
    }
    switch (gCountries->state) {
    case kCountriesStart:
        StartRequest();
        break;
    case kCountriesWait:
        ReadReply();
        break;
    case kCountriesEnd:
        tvLog("*** COUNTRIES_PHASE_CLEANUP\n");
        gCountries->state = kCountriesIdle;
        break;
    default:
        break;
    }
}

int32_t countriesStart(const char* language) {
    if (gCountries == nullptr || gCountries->state != kCountriesIdle) {
        return 0;
    }
    gCountries->state = kCountriesStart;
    gCountries->error = kTvOk;
    if (language != nullptr && *language != '\0') {
        tvStrFree(gCountries->language);
        gCountries->language = tvStrDup(language);
    }
    return 1;
}

bool countriesIsBusy() {
    return gCountries != nullptr && gCountries->state != kCountriesIdle;
}

int32_t countriesGetError() {
    return gCountries != nullptr ? gCountries->error : kTvOk;
}

void countriesRewind() {
    if (gCountries != nullptr) {
        gCountries->cursor = gCountries->list;
    }
}

int32_t countriesNext(char* code, size_t codeSize, char* name, size_t nameSize) {
    if (gCountries == nullptr || gCountries->cursor == nullptr || code == nullptr || name == nullptr || codeSize == 0 ||
        nameSize == 0) {
        return 0;
    }
    const char* start = std::strstr(gCountries->cursor, "<Country ");
    if (start == nullptr) {
        return 0;
    }
    char entry[kEntryMax + 1] = {};
    const char* end = tvCopyUntil(start, "/>", entry, kEntryMax);
    if (end == nullptr) {
        return 0;
    }
    gCountries->cursor = end + 2;
    return tvXmlAttr(entry, "Code", code, codeSize - 1) != nullptr && tvXmlAttr(entry, "Name", name, nameSize - 1) ? 1
                                                                                                                   : 0;
}
