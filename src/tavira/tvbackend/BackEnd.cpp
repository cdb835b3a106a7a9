#include "tavira/tvbackend/BackEnd.h"

#include "tavira/tvbackend/Account.h"
#include "tavira/tvbackend/AccountLink.h"
#include "tavira/tvbackend/AgeValidation.h"
#include "tavira/tvbackend/AuthToken.h"
#include "tavira/tvbackend/CloudSave.h"
#include "tavira/tvbackend/Config.h"
#include "tavira/tvbackend/Countries.h"
#include "tavira/tvbackend/Crews.h"
#include "tavira/tvbackend/Http.h"
#include "tavira/tvbackend/LegalDoc.h"
#include "tavira/tvbackend/LinkedAccounts.h"
#include "tavira/tvbackend/MemberFiles.h"
#include "tavira/tvbackend/Queries.h"
#include "tavira/tvbackend/Telemetry.h"
#include "tavira/tvbackend/Util.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr const char* kCloudFileChangedEvent = "vos.cloud.file.changed";
constexpr const char* kPresenceKickedEvent = "vos.presence.kicked";

enum CloudConfigSource : int32_t { kCloudConfigXml = 0, kCloudConfigJson = 1, kCloudConfigSources = 2 };

/// Two documents of the service's configuration; nothing fills them yet.
struct CloudConfigStore {
    char* texts[kCloudConfigSources] = {};
};

bool gInitialised = false;
CloudConfigStore* gCloudConfig = nullptr;

void InitCloudConfig() {
    if (gCloudConfig == nullptr) {
        gCloudConfig = new CloudConfigStore{};
    }
}

void LogReachability() {
    tvLog(tvIsNetworkReachable() ? "*** Network reachable\n" : "*** Network NOT reachable\n");
}

void InitModules() {
    httpInit();
    accountInit();
    crewsInit();
    legalDocInit();
    memberFileInit();
    cloudsaveInit();
    avatarInit();
    countriesInit();
    accountLinkInit();
    InitCloudConfig();
    linkedAccountsInit();
    recordQueryInit();
    textQueryInit();
    authTokenInit();
    telemetryInit();
    ageInit();
}

void DispatchKicked() {
    accountClearLogin();
    accountLinkRemoteCancel();
    accountSetKicked();
}

/// One queued push message a tick.
void DispatchPushEvent() {
    char* message = tvBackEndPopEvent();
    if (message == nullptr) {
        return;
    }
    tvTrim(message);
    char name[kTvJsonTextMax + 1] = {};
    char value[kTvJsonTextMax + 1] = {};
    if (tvJsonFirstPair(name, value, message) != nullptr) {
        if (std::strcmp(name, kCloudFileChangedEvent) == 0) {
            memberFileChangedNotice(value);
        } else if (std::strcmp(name, kPresenceKickedEvent) == 0) {
            DispatchKicked();
        }
    }
    tvmemFree(message);
}

} // namespace

int32_t tvBackEndInit(const char* titleDirectory, const char* titleName, const char* platform,
                      const char* environment) {
    if (gInitialised) {
        return 1;
    }
    LogReachability();
    configInit(titleDirectory, titleName, platform, environment);
    InitModules();
    gInitialised = true;
    return 1;
}

void tvBackEndUpdate() {
    if (!gInitialised) {
        return;
    }
    accountUpdate();
    legalDocUpdate();
    memberFileUpdate();
    cloudsaveUpdate();
    countriesUpdate();
    accountLinkUpdate();
    // The links have no request of their own: a reload started before here is answered now, and read next tick.
    linkedAccountsUpdate();
    authTokenUpdate();
    telemetryUpdate();
    DispatchPushEvent();
}

char* tvBackEndPopEvent() {
    return httpPopEvent(kTvHttpSlotEvents);
}

int32_t cloudConfigGetInt(const char* name, int32_t source) {
    if (gCloudConfig == nullptr || source < 0 || source >= kCloudConfigSources ||
        gCloudConfig->texts[source] == nullptr) {
        return 0;
    }
    const char* text = gCloudConfig->texts[source];
    return source == kCloudConfigXml ? tvXmlElementInt(text, name) : tvJsonGetInt(text, name);
}

bool cloudConfigHas(int32_t source) {
    return gCloudConfig != nullptr && source >= 0 && source < kCloudConfigSources &&
           gCloudConfig->texts[source] != nullptr;
}
