#include "analytics/Analytics.h"

#include "analytics/AnalyticsSettings.h"
#include "base/Convert.h"
#include "tavira/hal/common/Geometry.h"
#include "tavira/hal/common/HalMain.h"
#include "tavira/hal/common/SecureData.h"
#include "tavira/hal/common/Timer.h"
#include "tavira/tvbackend/Account.h"
#include "tavira/tvbackend/BackEnd.h"
#include "tavira/tvbackend/Http.h"
#include "tavira/tvbackend/Telemetry.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace {

constexpr char kAppName[] = "ZRK:NTR";
constexpr char kClientIdKey[] = "Guuid"; ///< Secure-data key of the client id, kept across runs.
constexpr char kSessionCategory[] = "SessionStart";
constexpr char kSessionAction[] = "Analytics";
constexpr char kSessionStart[] = "start";
constexpr char kSessionEnd[] = "end";

// Custom dimensions of every hit.
constexpr int32_t kEnvironmentDimension = 1;
constexpr char kEnvironment[] = "prod";
constexpr int32_t kPlatformDimension = 2;
constexpr char kPlatform[] = "ios";
constexpr int32_t kAccountDimension = 3;

constexpr int32_t kSessionSeconds = 1800;
/// A session is restarted before its sent and queued hits reach this.
constexpr size_t kSessionHitLimit = 498;
constexpr int32_t kMaxTokens = 60;
constexpr int64_t kRefillMilliseconds = 2000; ///< One token comes back per period.
constexpr int32_t kStatusOk = 200;

/// Language and country in lower case, such as "en-us".
std::string LanguageText() {
    std::string text = hal::Main::getLanguage() + "-" + hal::Main::getLocale();
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return text;
}

/// The stored id, or a new one that is stored for the next runs.
std::string ClientId() {
    std::string id = hal::SecureData::getString(kClientIdKey);
    if (!id.empty()) {
        return id;
    }
    const GAnalytics::Uuid uuid = GAnalytics::generateUuid();
    std::ostringstream text;
    GAnalytics::writeUuid(text, uuid);
    id = text.str();
    // An all-zero id means the system had no random bytes; it serves this run only.
    if (uuid != GAnalytics::Uuid{}) {
        hal::SecureData::setString(kClientIdKey, id.c_str());
    }
    return id;
}

} // namespace

GASessionTracking::GASessionTracking(const std::string& control) {
    parameters[GAParameter::kSessionControl] = control;
    parameters[GAParameter::kEventCategory] = kSessionCategory;
    parameters[GAParameter::kEventAction] = kSessionAction;
}

NTRGAnalytics::NTRGAnalytics()
    : GAnalytics(analyticsSettingTrackingId()), lastRefill(SaturatingCast<int64_t>(hal::Time::getMilliseconds())) {}

NTRGAnalytics& NTRGAnalytics::instance() {
    static NTRGAnalytics client;
    return client;
}

void NTRGAnalytics::setup() {
    if (initialised) {
        return;
    }
    sessionLength = kSessionSeconds;
    setClientId(ClientId());
    const std::string language = LanguageText();
    const int32_t width = SaturatingCast<int32_t>(hal::screenSize.width);
    const int32_t height = SaturatingCast<int32_t>(hal::screenSize.height);
    setLanguageAndScreen(language, width, height);
    const std::string version = hal::Main::getAppVersion();
    telemetrySetInfo(version.c_str(), language.c_str(), width, height);
    setAppInfo(kAppName, version);
    setUserAgent(hal::Main::getUserAgent());
    setCustomDimension(kEnvironmentDimension, kEnvironment);
    setCustomDimension(kPlatformDimension, kPlatform);
    initialised = true;
}

void NTRGAnalytics::startSession() {
    setup();
    if (const char* accountId = accountGetAccountId(); accountId != nullptr && *accountId != '\0') {
        setUserId(accountId);
        setCustomDimension(kAccountDimension, accountId);
    }
    sentCount = 0;
    sessionElapsed = 0;
    queueAction(GASessionTracking(kSessionStart));
}

void NTRGAnalytics::endSession() {
    queueAction(GASessionTracking(kSessionEnd));
}

void NTRGAnalytics::queueAction(const GATrackingAction& action) {
    const size_t queued = queue.size();
    const size_t sessionHits = static_cast<size_t>(std::max(sentCount, 0)) + queued;
    if (!restarting && queued <= kSessionHitLimit && sessionHits >= kSessionHitLimit) {
        restarting = true;
        endSession();
        startSession();
        restarting = false;
    }
    queue.push_back(action);
}

void NTRGAnalytics::update() {
    if (!initialised || queue.empty()) {
        return;
    }
    runSessionClock();
    if (inFlight) {
        takeAnswer();
        return;
    }
    sendFront();
}

void NTRGAnalytics::runSessionClock() {
    const int64_t now = tvTimeNow();
    if (now > clock) {
        int64_t difference = now - clock;
        if (sessionElapsed + difference > sessionLength) {
            endSession();
            startSession();
            difference = 0;
        }
        clock = now;
        sessionElapsed = SaturatingCast<int32_t>(sessionElapsed + difference);
    }
    refillTokens();
}

void NTRGAnalytics::refillTokens() {
    const int64_t now = SaturatingCast<int64_t>(hal::Time::getMilliseconds());
    if (tokens < kMaxTokens && now - lastRefill >= kRefillMilliseconds) {
        const int64_t refills = (now - lastRefill) / kRefillMilliseconds;
        tokens = SaturatingCast<int32_t>(std::min<int64_t>(kMaxTokens, tokens + refills));
        lastRefill += refills * kRefillMilliseconds;
    }
    if (tokens == kMaxTokens) {
        lastRefill = now;
    }
}

/// A failed or refused hit stays at the front for the next token, but it counts and uses its token all the same.
void NTRGAnalytics::takeAnswer() {
    int32_t length = 0;
    int32_t status = 0;
    if (httpGetResult(kTvHttpSlotWeb, &length, &status) == nullptr) {
        return;
    }
    if (status == kStatusOk) {
        queue.erase(queue.begin());
    }
    httpRelease(kTvHttpSlotWeb);
    inFlight = false;
    ++sentCount;
    --tokens;
}

void NTRGAnalytics::sendFront() {
    if (tokens <= 0) {
        return;
    }
    // Without both settings there is nowhere to send to: nothing is resolved or started.
    const std::string address = analyticsSettingCollectAddress();
    if (address.empty() || trackingId.empty() || !tvIsNetworkReachable()) {
        return;
    }
    const std::string hit = buildHit(queue.front());
    const std::string header = "User-Agent: " + hal::Main::getUserAgent();
    // A refused start is tried again on the next tick.
    inFlight = httpStartPost(address.c_str(), reinterpret_cast<const uint8_t*>(hit.c_str()), header.c_str(),
                             SaturatingCast<int32_t>(hit.size()), kTvHttpSlotWeb, false) == 1;
}
