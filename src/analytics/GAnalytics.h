// Hits of the analytics service's measurement protocol. A client holds the parameters that describe the application,
// the device and the player; each queued action carries its own, and one action becomes the text of one hit.
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>

/// Parameter names of a hit. The tracking id and these names go into a hit as they stand; only values are encoded.
namespace GAParameter {
// Client parameters.
inline constexpr char kClientId[] = "cid";
inline constexpr char kUserId[] = "uid";
inline constexpr char kUserAgent[] = "ua";
inline constexpr char kUserLanguage[] = "ul";
inline constexpr char kScreenResolution[] = "sr";
inline constexpr char kAppName[] = "an";
inline constexpr char kAppId[] = "aid";
inline constexpr char kAppVersion[] = "av";
inline constexpr char kInstallerId[] = "aiid";
/// Followed by the dimension's index: "cd1", "cd2", ...
inline constexpr char kCustomDimension[] = "cd";
// Action parameters.
inline constexpr char kHitType[] = "t";
inline constexpr char kEventCategory[] = "ec";
inline constexpr char kEventAction[] = "ea";
inline constexpr char kEventLabel[] = "el";
inline constexpr char kEventValue[] = "ev";
inline constexpr char kSessionControl[] = "sc";
} // namespace GAParameter

/// Name to value, walked in key order when a hit is written.
using GAParameters = std::map<std::string, std::string>;

/// One queued action. Copies keep the parameters and the creation time, whatever kind the original was.
class GATrackingAction {
public:
    /// A hit of type "event", made now.
    GATrackingAction();
    virtual ~GATrackingAction() = default;
    GATrackingAction(const GATrackingAction&) = default;
    GATrackingAction& operator=(const GATrackingAction&) = default;

    GAParameters parameters;  ///< "t" is "event" from the start.
    int64_t creationTime = 0; ///< Whole seconds of the back end's wall clock.
};

/// A game event: a category and an action, with a value or a label. An empty label is left out of the hit.
class GAEventTracking : public GATrackingAction {
public:
    GAEventTracking(const std::string& category, const std::string& action);
    GAEventTracking(const std::string& category, const std::string& action, int32_t value);
    GAEventTracking(const std::string& category, const std::string& action, const std::string& label);
};

/// The parameters that describe this client, and the writer of its hits.
class GAnalytics {
public:
    using Uuid = std::array<uint8_t, 16>;

    /// Starts with no parameters and the clock at now.
    explicit GAnalytics(std::string trackingId);
    virtual ~GAnalytics() = default;
    GAnalytics(const GAnalytics&) = delete;
    GAnalytics& operator=(const GAnalytics&) = delete;

    void setClientId(const std::string& id);
    void setUserId(const std::string& id);
    /// An empty text changes nothing.
    void setUserAgent(const std::string& agent);
    /// The screen is set only when both sides are at least 1.
    void setLanguageAndScreen(const std::string& language, int32_t width, int32_t height);
    /// Also the title's fixed application and installer ids.
    void setAppInfo(const std::string& name, const std::string& version);
    /// Indices start at 1; a smaller one changes nothing.
    void setCustomDimension(int32_t index, const std::string& value);

    /// "v=1&tid=<id>&ds=app", every client parameter, the action's non-empty ones, and its age in milliseconds
    /// ("qt", whole seconds) when it was made before the clock.
    std::string buildHit(const GATrackingAction& action) const;
    /// ASCII letters, digits and "-._~" stay; every other byte becomes "%" and two lower-case hex digits.
    static std::string urlEncode(const std::string& text);

    /// A random (version 4) UUID from the operating system; all zeros, with a line on stderr, when it has none.
    static Uuid generateUuid();
    /// The 36-character form: lower-case hex with "-" after bytes 4, 6, 8 and 10.
    static void writeUuid(std::ostream& out, const Uuid& bytes);

    std::string trackingId; ///< The property's id, such as "UA-12345678-01".
    GAParameters parameters;
    int64_t clock = 0; ///< Whole seconds; moved forward by the owner, and the reference for an action's age.
};
