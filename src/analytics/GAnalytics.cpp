/*
 * Turns an action and the client's parameters into the text of one hit, and makes the UUIDs that
 * serve as client ids. Setters and action constructors only fill name-to-value maps; buildHit
 * joins them, encoding each value as it is appended. The age in a hit depends on the clock, so the
 * owner has to move that forward before building.
 */
#include "analytics/GAnalytics.h"

#include "tavira/tvbackend/BackEnd.h"
#include "tavira/tvbackend/Protection.h"

#include <cstdio>
#include <ostream>

namespace {

constexpr char kHitType[] = "event";
/// The title's own reverse-domain identifier, and the store that installs it.
constexpr char kApplicationId[] = "net.halden.game";
constexpr char kInstallerId[] = "com.ios.appstore";
constexpr int32_t kMillisecondsPerSecond = 1000;
constexpr char kHexDigits[] = "0123456789abcdef";

// Where the version and variant live in a random UUID.
constexpr size_t kVersionByte = 6;
constexpr uint8_t kVersionMask = 0x0F;
// The mask keeps the low four bits and this sets the high four to 4: a random 0xB7 becomes 0x47.
constexpr uint8_t kVersionRandom = 0x40;
constexpr size_t kVariantByte = 8;
constexpr uint8_t kVariantMask = 0x3F;
// Only the top two bits are fixed, to binary 10: a random 0xF1 becomes 0xB1.
constexpr uint8_t kVariantStandard = 0x80;

bool IsUnreserved(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

// The separator comes first, so the hit must already hold its opening parameter. The name is not
// encoded and has to be plain text.
void AppendParameter(std::string& hit, const std::string& name, const std::string& value) {
    hit += '&';
    hit += name;
    hit += '=';
    hit += GAnalytics::urlEncode(value);
}

/// A dash follows the 4th, 6th, 8th and 10th byte.
bool DashAfter(size_t index) {
    return index == 3 || index == 5 || index == 7 || index == 9;
}

} // namespace

GATrackingAction::GATrackingAction() : creationTime(tvTimeNow()) {
    parameters[GAParameter::kHitType] = kHitType;
}

// Everything is stored in the base class's map, so a copy taken as a plain GATrackingAction is
// complete. A data member added to this class would be lost in such a copy.
GAEventTracking::GAEventTracking(const std::string& category, const std::string& action) {
    parameters[GAParameter::kEventCategory] = category;
    parameters[GAParameter::kEventAction] = action;
}

GAEventTracking::GAEventTracking(const std::string& category, const std::string& action, int32_t value)
    : GAEventTracking(category, action) {
    parameters[GAParameter::kEventValue] = std::to_string(value);
}

GAEventTracking::GAEventTracking(const std::string& category, const std::string& action, const std::string& label)
    : GAEventTracking(category, action) {
    parameters[GAParameter::kEventLabel] = label;
}

GAnalytics::GAnalytics(std::string id) : trackingId(std::move(id)), clock(tvTimeNow()) {}

void GAnalytics::setClientId(const std::string& id) {
    parameters[GAParameter::kClientId] = id;
}

void GAnalytics::setUserId(const std::string& id) {
    parameters[GAParameter::kUserId] = id;
}

void GAnalytics::setUserAgent(const std::string& agent) {
    if (!agent.empty()) {
        parameters[GAParameter::kUserAgent] = agent;
    }
}

void GAnalytics::setLanguageAndScreen(const std::string& language, int32_t width, int32_t height) {
    parameters[GAParameter::kUserLanguage] = language;
    if (width >= 1 && height >= 1) {
        parameters[GAParameter::kScreenResolution] = std::to_string(width) + "x" + std::to_string(height);
    }
}

void GAnalytics::setAppInfo(const std::string& name, const std::string& version) {
    parameters[GAParameter::kAppName] = name;
    parameters[GAParameter::kAppId] = kApplicationId;
    parameters[GAParameter::kAppVersion] = version;
    parameters[GAParameter::kInstallerId] = kInstallerId;
}

void GAnalytics::setCustomDimension(int32_t index, const std::string& value) {
    if (index >= 1) {
        // Index 3 gives the name "cd3".
        parameters[GAParameter::kCustomDimension + std::to_string(index)] = value;
    }
}

std::string GAnalytics::buildHit(const GATrackingAction& action) const {
    std::string hit = "v=1&tid=" + trackingId + "&ds=app";
    // Client values are written even when empty, unlike the action's below. The two maps are not
    // merged, so a name present in both would appear twice.
    for (const auto& [name, value] : parameters) {
        AppendParameter(hit, name, value);
    }
    for (const auto& [name, value] : action.parameters) {
        if (!value.empty()) {
            AppendParameter(hit, name, value);
        }
    }
    // With the clock at 100 and an action made at 97, this adds "&qt=3000". An action as new as
    // the clock, or newer, gets no age.
    if (action.creationTime < clock) {
        hit += "&qt=" + std::to_string((clock - action.creationTime) * kMillisecondsPerSecond);
    }
    return hit;
}

std::string GAnalytics::urlEncode(const std::string& text) {
    std::string encoded;
    encoded.reserve(text.size());
    for (const char c : text) {
        // Plain char may be signed, and a negative value would index outside the digit table
        // below. The two UTF-8 bytes C3 A9 become "%c3%a9", and a space becomes "%20".
        const auto byte = static_cast<unsigned char>(c);
        if (IsUnreserved(byte)) {
            encoded += c;
            continue;
        }
        encoded += '%';
        encoded += kHexDigits[byte >> 4];
        encoded += kHexDigits[byte & 0x0F];
    }
    return encoded;
}

GAnalytics::Uuid GAnalytics::generateUuid() {
    Uuid bytes = {};
    if (!tvRandomBytes(bytes.data(), bytes.size())) {
        std::fprintf(stderr, "GAnalytics.cpp: no random bytes from the system for a client id\n");
        // Returned before the version bits are set, so all zeros can only mean failure; a
        // successful id has at least those bits. The client id code relies on this to avoid
        // storing a failed id.
        return Uuid{};
    }
    bytes[kVersionByte] = static_cast<uint8_t>((bytes[kVersionByte] & kVersionMask) | kVersionRandom);
    bytes[kVariantByte] = static_cast<uint8_t>((bytes[kVariantByte] & kVariantMask) | kVariantStandard);
    return bytes;
}

void GAnalytics::writeUuid(std::ostream& out, const Uuid& bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) {
        // High digit first. Sixteen bytes give 32 digits, and the four dashes bring the text to 36
        // characters.
        out << kHexDigits[bytes[i] >> 4] << kHexDigits[bytes[i] & 0x0F];
        if (DashAfter(i)) {
            out << '-';
        }
    }
}
