#include "frontend/menus/FrontEnd.h"

#include "audio/SoundFrontEnd.h"
#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/Log.h"
#include "base/StringUtil.h"
#include "control/camera/Camera.h"
#include "control/touch/TouchscreenControls.h"
#include "frontend/menus/Options.h"
#include "frontend/text/Text.h"
#include "host/GraphicsSettings.h"
#include "platform/FileAccess.h"
#include "platform/Paths.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

// The options live in one file of fixed-width fields behind a magic and a version. An older version stops at the
// first field that it did not have yet, and everything after keeps its default.

namespace {

constexpr std::string_view kSettingsFileName = "zrk_ntr.set";
constexpr std::string_view kMagic = "ZRKKT";
constexpr int32_t kVersion = 28;
constexpr std::string_view kNotValidYet = "THIS FILE IS NOT VALID YET";
constexpr std::string_view kFiller = "stuffmorestuffevenmorestuff                 etc";
constexpr size_t kHeadSize = 29;
constexpr size_t kFillerSize = 51;
constexpr size_t kLayoutBlockSize = 1 + 45 * 16;
constexpr size_t kFileSize = 896;
constexpr int32_t kLastStation = 10;
constexpr int32_t kMaxVolume = 127;

/// The file was there but could not be read. It is the player's, so it is not written over.
bool gFileKept = false;

void WriteFiller(ByteWriter& out) {
    for (const size_t piece : {20, 20, 4, 4}) {
        out.WriteText(kFiller.substr(0, piece));
    }
    for (int i = 0; i < 3; ++i) {
        out.WriteText(kFiller.substr(0, 1));
    }
}

void WriteLayout(ByteWriter& out) {
    if (gTouchControls != nullptr) {
        gTouchControls->SaveLayout(out);
    } else {
        out.WriteZeros(kLayoutBlockSize);
    }
}

std::vector<uint8_t> WriteFields(const CFrontEnd& frontEnd) {
    const GameOptions& o = gOptions;
    ByteWriter out;
    out.WriteText(kMagic);
    out.WriteI32(kVersion);
    WriteFiller(out);
    out.WriteBool(o.cameraSwitch);
    out.WriteI32(o.cameraSettings[0]);
    out.WriteI32(o.cameraSettings[1]);
    out.WriteBool(o.hideMissionTips);
    out.WriteU8(static_cast<uint8_t>(o.effectsVolume));
    out.WriteU8(static_cast<uint8_t>(o.musicVolume));
    out.WriteU8(o.radioStation);
    out.WriteU8(o.audioStoredByte);
    out.WriteU8(frontEnd.storedByte);
    out.WriteBool(o.audioSwitch);
    out.WriteI32(o.brightness);
    out.WriteF32(o.viewDistanceFactor);
    out.WriteBool(o.subtitles);
    out.WriteBool(o.wideScreen);
    out.WriteBool(o.displaySwitch);
    out.WriteBool(o.secondDisplaySwitch);
    out.WriteU8(static_cast<uint8_t>(o.language));
    out.WriteF32(o.mshSlider);
    out.WriteBool(gGraphicsSettings.effectsOn);
    out.WriteI32(static_cast<int32_t>(o.tiltSteering));
    out.WriteBool(o.mirroredLayout);
    out.WriteBool(o.invertLook);
    out.WriteI32(o.displayMode);
    out.WriteBool(o.accelerateZone);
    out.WriteBool(o.gameSwitch);
    out.WriteF32(o.cameraPitch);
    out.WriteF32(o.ddSlider);
    out.WriteU8(o.unreadByteOfVersion9);
    out.WriteBool(o.thirdGameSwitch);
    out.WriteF32(o.enaSlider);
    out.WriteF32(o.lookSensitivity);
    out.WriteI32(o.unreadIntOfVersion14);
    out.WriteF32(o.spareSlider);
    out.WriteU32(o.launchCount);
    out.WriteI32(o.adaptiveLayout ? 1 : 0);
    out.WriteI32(static_cast<int32_t>(o.steeringScheme));
    out.WriteI32(static_cast<int32_t>(o.autoTarget));
    out.WriteI32(static_cast<int32_t>(o.lookButtonMode));
    WriteLayout(out);
    out.WriteI32(o.qualitySetting);
    out.WriteBool(o.forceTouchRun);
    out.WriteBool(o.forceTouchBrake);
    out.WriteU8(o.unreadByteOfVersion22);
    out.WriteI32(o.lastSaveSlot);
    out.WriteBool(gGraphicsSettings.shadowsOn);
    out.WriteI32(static_cast<int32_t>(gGraphicsSettings.renderQuality));
    out.WriteI32(gGraphicsSettings.detailLevel);
    out.WriteBool(o.gameRated);
    out.WriteU8(o.unreadByteOfVersion27);
    out.WriteBool(o.radioForNewVehicles);
    return out.Take();
}

/// Reads the fields one by one, each only while the file's version has it. A value outside its range leaves the
/// option as it was; the end of the file leaves the rest as they were. Both are damage, and the first of each kind is
/// kept for the report.
class FieldReader {
public:
    FieldReader(ByteReader& in, int32_t version) : in(in), version(version) {}

    /// False once the version lacks the field, and for every field after it.
    bool Has(int32_t since) {
        if (!stopped && version >= since && in.AtEnd()) {
            cutShort = true;
        }
        stopped = stopped || version < since || in.AtEnd();
        return !stopped;
    }

    /// True when the field was read and taken.
    template <typename T>
    bool Int(T& field, int32_t since, int64_t low, int64_t high, size_t width) {
        if (!Has(since)) {
            return false;
        }
        const size_t at = in.Position();
        const int64_t value = width == 1 ? int64_t{in.ReadU8()} : int64_t{in.ReadI32()};
        if (in.Ok() && value >= low && value <= high) {
            field = static_cast<T>(value);
            return true;
        }
        NoteBadValue(at);
        return false;
    }
    void Bool(bool& field, int32_t since) {
        if (Has(since)) {
            const uint8_t value = in.ReadU8();
            if (in.Ok()) {
                field = value != 0;
            }
        }
    }
    void Float(float& field, int32_t since, float low, float high) {
        if (Has(since)) {
            const size_t at = in.Position();
            const float value = in.ReadF32();
            if (in.Ok() && std::isfinite(value) && value >= low && value <= high) {
                field = value;
            } else {
                NoteBadValue(at);
            }
        }
    }
    void Skip(size_t count) { in.ReadSpan(count); }
    ByteReader Block(size_t size) { return in.ReadBlock(size); }

    /// What was wrong with the fields; empty when nothing was.
    std::string GetFault() const {
        if (cutShort || !in.Ok()) {
            return FormatString("is cut short: its version %d has more fields", version);
        }
        if (badValueAt) {
            return FormatString("the value at byte %zu is out of range, and that option keeps its default",
                                *badValueAt);
        }
        if (!in.AtEnd()) {
            return FormatString("has %zu bytes more than its version %d holds", in.Remaining(), version);
        }
        return {};
    }

private:
    void NoteBadValue(size_t at) {
        if (in.Ok() && !badValueAt) {
            badValueAt = at;
        }
    }

    ByteReader& in;
    int32_t version = 0;
    bool stopped = false;
    bool cutShort = false;
    std::optional<size_t> badValueAt; ///< Of the first value out of range.
};

constexpr int32_t kAll = 0;

void ReadFirstFields(FieldReader& r, CFrontEnd& frontEnd) {
    GameOptions& o = gOptions;
    r.Skip(kFillerSize);
    r.Bool(o.cameraSwitch, kAll);
    r.Int(o.cameraSettings[0], kAll, INT32_MIN, INT32_MAX, 4);
    r.Int(o.cameraSettings[1], kAll, INT32_MIN, INT32_MAX, 4);
    r.Bool(o.hideMissionTips, kAll);
    r.Int(o.effectsVolume, kAll, 0, kMaxVolume, 1);
    r.Int(o.musicVolume, kAll, 0, kMaxVolume, 1);
    // A station outside the range is put right after reading.
    r.Int(o.radioStation, kAll, 0, UINT8_MAX, 1);
    r.Int(o.audioStoredByte, kAll, 0, UINT8_MAX, 1);
    r.Int(frontEnd.storedByte, kAll, 0, UINT8_MAX, 1);
    r.Bool(o.audioSwitch, kAll);
    r.Int(o.brightness, kAll, 180, 700, 4);
    r.Float(o.viewDistanceFactor, kAll, 0.6f, 2.1f);
    r.Bool(o.subtitles, kAll);
    r.Bool(o.wideScreen, kAll);
    r.Bool(o.displaySwitch, kAll);
    r.Bool(o.secondDisplaySwitch, kAll);
    r.Int(o.language, kAll, 0, static_cast<int64_t>(GameLanguage::Korean), 1);
    r.Float(o.mshSlider, kAll, 0.0f, 1.0f);
    r.Bool(gGraphicsSettings.effectsOn, kAll);
    r.Int(o.tiltSteering, kAll, 0, 2, 4);
    r.Bool(o.mirroredLayout, kAll);
    r.Bool(o.invertLook, kAll);
    r.Int(o.displayMode, kAll, 0, 3, 4);
}

/// Versions 4 and 5 have a spare byte on either side of the first game switch; version 4 ends after it.
bool ReadOldGameSwitch(FieldReader& r, int32_t version) {
    constexpr int32_t kFirstWithSwitch = 4;
    constexpr int32_t kLastWithSpareBytes = 5;
    if (version < kFirstWithSwitch) {
        return false;
    }
    if (version <= kLastWithSpareBytes) {
        r.Skip(1);
        r.Bool(gOptions.accelerateZone, kAll);
        r.Skip(1);
        return version > kFirstWithSwitch;
    }
    r.Bool(gOptions.accelerateZone, kAll);
    return true;
}

void ReadLayout(FieldReader& r) {
    constexpr int32_t kSince = 19;
    if (!r.Has(kSince)) {
        return;
    }
    ByteReader block = r.Block(kLayoutBlockSize);
    if (gTouchControls != nullptr && block.Ok()) {
        gTouchControls->LoadLayout(block);
    }
}

void ReadLaterFields(FieldReader& r) {
    GameOptions& o = gOptions;
    r.Bool(o.gameSwitch, 5);
    r.Float(o.cameraPitch, 8, 0.0f, 1.0f);
    r.Float(o.ddSlider, 8, 0.0f, 1.0f);
    r.Int(o.unreadByteOfVersion9, 9, 0, UINT8_MAX, 1);
    r.Bool(o.thirdGameSwitch, 11);
    r.Float(o.enaSlider, 12, 0.0f, 1.0f);
    r.Float(o.lookSensitivity, 13, 0.0f, 1.0f);
    r.Int(o.unreadIntOfVersion14, 14, INT32_MIN, INT32_MAX, 4);
    r.Float(o.spareSlider, 15, 0.1f, 1.0f);
    r.Int(o.launchCount, 16, 0, INT32_MAX, 4);
    int32_t adaptive = o.adaptiveLayout ? 1 : 0;
    r.Int(adaptive, 17, 0, 1, 4);
    o.adaptiveLayout = adaptive != 0;
    r.Int(o.steeringScheme, 17, 0, 3, 4);
    r.Int(o.autoTarget, 17, 0, 2, 4);
    r.Int(o.lookButtonMode, 18, 0, 2, 4);
    ReadLayout(r);
    r.Int(o.qualitySetting, 20, 0, 1, 4);
    r.Bool(o.forceTouchRun, 21);
    r.Bool(o.forceTouchBrake, 22);
    r.Int(o.unreadByteOfVersion22, 22, 0, UINT8_MAX, 1);
    r.Int(o.lastSaveSlot, 23, 0, 8, 4);
    r.Bool(gGraphicsSettings.shadowsOn, 24);
    RenderQuality quality = gGraphicsSettings.renderQuality;
    if (r.Int(quality, 24, 0, 2, 4)) {
        Settings_SetRenderQuality(quality);
    }
    r.Int(gGraphicsSettings.detailLevel, 25, 0, 2, 4);
    r.Bool(o.gameRated, 26);
    r.Int(o.unreadByteOfVersion27, 27, 0, UINT8_MAX, 1);
    r.Bool(o.radioForNewVehicles, 28);
}

void ApplyDeviceDefaults() {
    Settings_ApplyDeviceDefaults();
    gOptions.ddSlider = 1.0f;
}

/// Options that no menu reaches go back to fixed values after every load.
void ResetHiddenOptions() {
    GameOptions& o = gOptions;
    o.cameraPitch = 0.6f;
    o.spareSlider = 0.85f;
    o.enaSlider = 0.75f;
    o.wideScreen = false;
    o.displaySwitch = o.secondDisplaySwitch = o.displaySwitchApplied = true;
    o.mshSlider = 0.8f;
    o.displayMode = 1;
    o.viewDistanceFactor = 1.2f;
    gGraphicsSettings.effectsOn = true;
    ApplyDeviceDefaults();
    gCamera.m_lodMultiplier = o.viewDistanceFactor;
    if (o.radioStation > kLastStation) {
        o.radioStation = 0;
    }
    CSoundFrontEnd::SetMusicMasterVolume(static_cast<uint8_t>(o.musicVolume));
    CSoundFrontEnd::SetEffectsMasterVolume(static_cast<uint8_t>(o.effectsVolume));
}

/// False for a file that is not ours, not finished, or of a later version. `fault` says what was wrong with the file,
/// whether its fields were read or not; it stays empty for a file that is marked as not finished yet.
bool ReadSettings(std::span<const uint8_t> bytes, CFrontEnd& frontEnd, std::string& fault) {
    ByteReader in(bytes);
    const std::span<const uint8_t> head = in.ReadSpan(kHeadSize);
    if (bytes.empty()) {
        fault = "is empty";
        return false;
    }
    if (head.size() >= kNotValidYet.size() && std::memcmp(head.data(), kNotValidYet.data(), kNotValidYet.size()) == 0) {
        return false;
    }
    if (bytes.size() < kMagic.size() || std::memcmp(bytes.data(), kMagic.data(), kMagic.size()) != 0) {
        fault = "is not a settings file of this game";
        return false;
    }
    // A file cut within its head is still ours: what it lacks keeps its value, as in any file cut short.
    const bool headCut = head.size() < kNotValidYet.size();
    ByteReader body(bytes);
    body.ReadSpan(kMagic.size());
    const int32_t version = body.ReadI32();
    if (version > kVersion) {
        fault = FormatString("is of version %d, and this game reads versions up to %d", version, kVersion);
        return false;
    }
    FieldReader fields(body, version);
    ReadFirstFields(fields, frontEnd);
    if (ReadOldGameSwitch(fields, version)) {
        ReadLaterFields(fields);
    }
    fault = headCut ? "is cut short within its head" : fields.GetFault();
    return true;
}

/// The first `count` bytes of the file, or fewer at its end; nothing when a read fails.
std::optional<std::vector<uint8_t>> ReadStart(Platform::File& file, int64_t count) {
    std::vector<uint8_t> bytes(static_cast<size_t>(count));
    if (count > 0 && file.Read(bytes.data(), count) != count) {
        return std::nullopt;
    }
    return bytes;
}

/// The file's bytes, or nothing. Its fields all lie in the first `kFileSize` bytes, so no more is read of a longer
/// file. A file that is there but cannot be read is the player's, and is kept from being replaced.
std::optional<std::vector<uint8_t>> ReadSettingsFile(std::string& fault, int64_t& size) {
    const std::unique_ptr<Platform::File> file = Platform::OpenDataFile(kSettingsFileName, Platform::FileMode::Read);
    size = file != nullptr ? file->GetSize() : 0;
    if (file == nullptr && errno == ENOENT) {
        return std::nullopt;
    }
    std::optional<std::vector<uint8_t>> bytes = std::nullopt;
    if (file != nullptr && size >= 0) {
        bytes = ReadStart(*file, std::min(size, static_cast<int64_t>(kFileSize)));
    }
    if (!bytes) {
        fault = FormatString("cannot be read (%s); it is kept as it is, and changes to the options are not saved",
                             Platform::DescribeFileError(errno));
        gFileKept = true;
    }
    return bytes;
}

} // namespace

void Settings_Save(CFrontEnd& frontEnd) {
    const std::vector<uint8_t> bytes = WriteFields(frontEnd);
    if (bytes.size() != kFileSize) {
        LogError("%s: the options do not fill the file's %zu bytes, and are not saved",
                 std::string(kSettingsFileName).c_str(), kFileSize);
    } else if (!gFileKept) {
        Platform::ReplaceDataFile(kSettingsFileName, bytes); // A failure is logged.
    }
    CFileAccess::SelectDir("");
}

void Settings_Load(CFrontEnd& frontEnd) {
    const GameLanguage languageBefore = gOptions.language;
    gOptions.screenFilter = true;
    gFileKept = false;
    std::string fault;
    int64_t size = 0;
    const std::optional<std::vector<uint8_t>> bytes = ReadSettingsFile(fault, size);
    if (bytes.has_value() && ReadSettings(*bytes, frontEnd, fault)) {
        ResetHiddenOptions();
    } else {
        ApplyDeviceDefaults();
        if (!bytes.has_value()) {
            ApplyDeviceDefaults();
        }
    }
    if (fault.empty() && size > static_cast<int64_t>(kFileSize)) {
        fault = FormatString("is %lld bytes long, and only its first %zu are read", static_cast<long long>(size),
                             kFileSize);
    }
    if (!fault.empty()) {
        LogError("%s: %s", std::string(kSettingsFileName).c_str(), fault.c_str());
    }
    CFileAccess::SelectDir("");
    gCamera.m_lodMultiplier = gOptions.viewDistanceFactor;
    gOptions.displaySwitchApplied = gOptions.displaySwitch;
    if (gOptions.language != languageBefore) {
        CText::Global().Unload();
        CText::Global().Load();
        frontEnd.applyLanguage = true;
    }
}
