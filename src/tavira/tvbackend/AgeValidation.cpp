/*
 * Sends one age check at a time to the service and sorts the reply into a `TvAgeResult`.
 * `ageStart` stores the texts, `ageUpdate` then posts them, waits for the reply and returns to
 * idle, one step per call. The outcome stays in the record behind `gAge`, to be fetched once
 * `ageIsBusy` turns false.
 */
#include "tavira/tvbackend/AgeValidation.h"

#include "tavira/tvbackend/BackEnd.h"
#include "tavira/tvbackend/Http.h"
#include "tavira/tvbackend/Util.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

enum AgeState : int32_t { kAgeIdle = 0, kAgeStart = 1, kAgeWait = 2, kAgeEnd = 3 };

constexpr int32_t kStatusRefused = 0;
constexpr size_t kErrorCodeMax = 64;
constexpr size_t kErrorElementMax = 1023; ///< Longer error elements are read as a refusal for another reason.
constexpr size_t kCountryCodeMax = 10;
constexpr size_t kDateOfBirthMax = 12;

struct AgeRecord {
    int32_t state = kAgeIdle;
    int32_t error = kTvOk;
    char countryCode[kCountryCodeMax + 1] = {};
    char dateOfBirth[kDateOfBirthMax + 1] = {};
    // Describes the latest check only when `error` is `kTvOk`; a failed request leaves it
    // untouched.
    int32_t result = kTvAgeResultAllowed;
};

AgeRecord* gAge = nullptr;

void StartRequest() {
    std::string form;
    // The calls nest, so the inner one runs first and "countryCode" precedes "dob" in the form.
    tvFormFinish(*tvFormAppend(tvFormAppend(&form, "countryCode", gAge->countryCode), "dob", gAge->dateOfBirth));
    const std::string url = tvBuildServiceUrl("tavira.asmx", "ValidateAge", true);
    // If the post isn't accepted, the state stays at `kAgeStart` and the next tick builds and
    // sends the form again.
    if (httpStartPost(url.c_str(), reinterpret_cast<const uint8_t*>(form.c_str()), nullptr,
                      static_cast<int32_t>(form.size()), kTvHttpSlotBackEnd, true) != 0) {
        gAge->state = kAgeWait;
    }
}

/// A refusal names its reason in the first error element.
int32_t RefusalOf(const char* reply) {
    char element[kErrorElementMax + 1] = {};
    // Takes what stands between "<Error" and the next ">", which is where the attributes are, and
    // "Code" is then read from that piece.
    if (tvCopyBetween(reply, element, "<Error", ">", kErrorElementMax) == nullptr) {
        return kTvAgeResultRefused;
    }
    char code[kErrorCodeMax + 1] = {};
    tvXmlAttr(element, "Code", code, kErrorCodeMax);
    return std::strcmp(code, "OutOfRange") == 0 ? kTvAgeResultOutOfRange : kTvAgeResultRefused;
}

void ReadReply() {
    int32_t length = 0;
    int32_t status = 0;
    const char* reply = httpGetResult(kTvHttpSlotBackEnd, &length, &status);
    // No reply yet: stay in this state and ask again next tick.
    if (reply == nullptr) {
        return;
    }
    if (!tvIsStatusOk(status)) {
        gAge->error = status;
    } else if (tvXmlElementInt(reply, "Status") != kStatusRefused) {
        // A reply without the element reads as -1 and allows too: the service checks the date of birth again when
        // the account is created.
        gAge->result = kTvAgeResultAllowed;
    } else {
        gAge->result = RefusalOf(reply);
    }
    // `RefusalOf` works on the reply text, so the slot is released only after it, whichever branch
    // ran.
    httpRelease(kTvHttpSlotBackEnd);
    gAge->state = kAgeEnd;
}

} // namespace

void ageInit() {
    if (gAge == nullptr) {
        gAge = new AgeRecord{};
    }
}

int32_t ageStart(const char* countryCode, const char* dateOfBirth) {
    if (gAge == nullptr || gAge->state != kAgeIdle) {
        return 0;
    }
    // Null is stored as an empty text. The buffers have one byte more than the limit for the
    // terminator, so a 14-character date keeps its first 12.
    std::snprintf(gAge->countryCode, sizeof(gAge->countryCode), "%s", countryCode != nullptr ? countryCode : "");
    std::snprintf(gAge->dateOfBirth, sizeof(gAge->dateOfBirth), "%s", dateOfBirth != nullptr ? dateOfBirth : "");
    gAge->state = kAgeStart;
    gAge->error = kTvOk;
    return 1;
}

bool ageIsBusy() {
    return gAge != nullptr && gAge->state != kAgeIdle;
}

int32_t ageGetError() {
    return gAge != nullptr ? gAge->error : kTvOk;
}

int32_t ageGetResult() {
    return gAge != nullptr ? gAge->result : kTvAgeResultAllowed;
}

void ageUpdate() {
    if (gAge == nullptr) {
        return;
    }
    switch (gAge->state) {
    case kAgeStart:
        StartRequest();
        break;
    case kAgeWait:
        ReadReply();
        break;
    // The check still counts as busy for this one extra tick, so a new `ageStart` is refused until
    // it has passed.
    case kAgeEnd:
        gAge->state = kAgeIdle;
        break;
    default:
        break;
    }
}
