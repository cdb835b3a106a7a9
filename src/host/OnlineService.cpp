/*
 * Puts the account, cloud save and analytics clients behind the single interface that the game
 * calls. The adapter keeps no state of its own: each call goes straight to a global function or a
 * singleton. The game reaches it through gOnlineService, which starts out pointing at the one
 * static instance here.
 */
#include "host/OnlineService.h"

#include "analytics/Analytics.h"
#include "tavira/Tavira.h"
#include "tavira/TaviraServices.h"
#include "tavira/tvbackend/Account.h"
#include "tavira/tvbackend/CloudSave.h"
#include "tavira/tvbackend/Http.h"

namespace {

class TaviraOnlineService final : public IOnlineService {
public:
    bool IsSignedIn() override { return TaviraServices::instance().signedIn; }
    bool IsNetworkReachable() override { return tvIsNetworkReachable(); }

    std::optional<std::string> GetAccountId() override {
        const char* id = accountGetAccountId();
        // A std::string must not be built from a null pointer, so a missing id becomes an empty
        // optional.
        return id != nullptr ? std::optional<std::string>(id) : std::nullopt;
    }

    bool IsGuiActive() override { return Tavira::instance() != nullptr && Tavira::instance()->isGuiActive(); }

    void ReturnToGui(bool signOut, const char* languageCode) override {
        if (Tavira* flow = Tavira::instance()) {
            flow->returnToGui(signOut, languageCode);
        }
    }

    void SetCloudDelegate(TvServices::TvServicesCloudDelegate* delegate) override { cloudsaveSetDelegate(delegate); }

    void RequestManifest(const std::string& hardwareId) override {
        // The id is set ahead of the request, so that it is in place when the manifest is asked
        // for.
        if (!hardwareId.empty()) {
            cloudsaveSetHardwareId(hardwareId.c_str());
        }
        cloudsaveRequestManifest();
    }

    bool Upload(std::span<const uint8_t> file, int32_t cloudSlot) override {
        return cloudsaveUploadSlot(file, cloudSlot);
    }
    void Download(int32_t cloudSlot) override { cloudsaveDownloadSlot(cloudSlot); }

    void SendEvent(const std::string& category, const std::string& action, const EventDetail& detail) override {
        NTRGAnalytics& analytics = NTRGAnalytics::instance();
        if (const int32_t* value = std::get_if<int32_t>(&detail)) {
            analytics.queueAction(GAEventTracking(category, action, *value));
        } else if (const std::string* label = std::get_if<std::string>(&detail)) {
            analytics.queueAction(GAEventTracking(category, action, *label));
        } else {
            // Only the empty alternative is left here, so the event goes out with neither value
            // nor label.
            analytics.queueAction(GAEventTracking(category, action));
        }
    }

    void SubmitTelemetry(const std::string& name, const std::string& json, TelemetryType type) override {
        // The enum's number is passed on as it is, GameInfo as 2, so renumbering the enum changes
        // what is sent.
        TaviraServices::instance().submitTelemetry(name, json, static_cast<int32_t>(type));
    }
};

TaviraOnlineService gTaviraService;

} // namespace

// Points at a static object, so nobody may delete through it.
IOnlineService* gOnlineService = &gTaviraService;
