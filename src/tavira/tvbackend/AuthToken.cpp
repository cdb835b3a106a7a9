#include "tavira/tvbackend/AuthToken.h"

#include "tavira/tvbackend/Account.h"
#include "tavira/tvbackend/BackEnd.h"
#include "tavira/tvbackend/Http.h"
#include "tavira/tvbackend/Util.h"

#include <string>

namespace {

enum AuthTokenState : int32_t { kTokenIdle = 0, kTokenStart = 1, kTokenWait = 2, kTokenEnd = 3 };

constexpr size_t kTokenMax = 1023;
constexpr int32_t kStatusSuccess = 1;
constexpr int32_t kStatusOk = 200;

struct AuthTokenRecord {
    int32_t state = kTokenIdle;
    int32_t error = kTvOk;
    bool tokenValid = false;
    char token[kTokenMax + 1] = {};
};

AuthTokenRecord* gToken = nullptr;

void StartRequest() {
    bool failed = false;
    const TvTicket* ticket = accountGetTicket(&failed);
    if (ticket == nullptr) {
        if (failed) {
            gToken->state = kTokenEnd;
            gToken->error = kTvNoTicketOrStatus;
        }
        return;
    }
    std::string form;
    tvFormAppend(&form, "ticket", ticket->fields[kTvTicketText]);
    tvFormFinish(form);
    // The ticket travels in the body, so only a verified connection may carry it.
    const std::string url = tvBuildServiceUrl("tavira.asmx", "GetTvAuthToken", true);
    if (httpStartPost(url.c_str(), reinterpret_cast<const uint8_t*>(form.c_str()), nullptr,
                      static_cast<int32_t>(form.size()), kTvHttpSlotBackEnd, true) != 0) {
        gToken->state = kTokenWait;
    }
}

void ReadReply() {
    int32_t length = 0;
    int32_t status = 0;
    const char* reply = httpGetResult(kTvHttpSlotBackEnd, &length, &status);
    if (reply == nullptr) {
        return;
    }
    // A failed request keeps any earlier token in force.
    if (status == kStatusOk && tvXmlElementInt(reply, "Status") == kStatusSuccess) {
        tvXmlElementText(reply, gToken->token, "Result", kTokenMax);
        gToken->tokenValid = true;
    }
    httpRelease(kTvHttpSlotBackEnd);
    gToken->state = kTokenEnd;
}

} // namespace

void authTokenInit() {
    if (gToken == nullptr) {
        gToken = new AuthTokenRecord{};
    }
}

void authTokenUpdate() {
    if (gToken == nullptr) {
        return;
    }
    switch (gToken->state) {
    case kTokenStart:
        StartRequest();
        break;
    case kTokenWait:
        ReadReply();
        break;
    case kTokenEnd:
        gToken->state = kTokenIdle;
        break;
    default:
        break;
    }
}

int32_t authTokenStart() {
    if (gToken == nullptr || gToken->state != kTokenIdle) {
        return 0;
    }
    gToken->state = kTokenStart;
    gToken->error = kTvOk;
    return 1;
}

bool authTokenIsBusy() {
    return gToken != nullptr && gToken->state != kTokenIdle;
}

int32_t authTokenGetError() {
    return gToken != nullptr ? gToken->error : kTvOk;
}

const char* authTokenGet() {
    return gToken != nullptr && gToken->tokenValid ? gToken->token : nullptr;
}
