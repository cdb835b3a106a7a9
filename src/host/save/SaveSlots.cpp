#include "host/save/SaveSlots.h"

#include "frontend/hud/ScreenMessages.h"
#include "frontend/text/Text.h"
#include "frontend/text/TextString.h"
#include "host/HostBridge.h"
#include "host/save/SaveFile.h"
#include "host/save/SaveGame.h"
#include "host/save/SimpleVars.h"
#include "platform/File.h"
#include "platform/Paths.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <iterator>
#include <string_view>

namespace {

constexpr size_t kMaxAccountIdLength = 31;
constexpr size_t kMaxKeyLength = 8;
constexpr std::string_view kInvalidMark = "THIS FILE IS NOT VALID YET";

struct Slot {
    SaveSlotState state = SaveSlotState::Empty;
    std::array<TextChar, SimpleVars::kTitleLength + 1> title{};
    int32_t cloudVersion = -1;
};

std::string gNameBase;
std::array<Slot, kNumSaveSlots> gSlots;

bool IsSlot(int32_t slot) {
    return slot >= 0 && slot < kNumSaveSlots;
}

/// The id comes from the server, and must not lead out of the player's folder.
bool CanBeInFileName(std::string_view id) {
    return !id.empty() &&
           std::ranges::none_of(id, [](unsigned char c) { return c == '/' || c == '\\' || std::iscntrl(c) != 0; });
}

std::optional<SimpleVars> ReadHead(int32_t slot) {
    const std::optional<std::string> name = SaveGame_MakeSlotFileName(slot);
    const FilePtr file = name ? Platform::OpenDataFile(*name, Platform::FileMode::Read) : nullptr;
    std::array<uint8_t, kSaveBlockHeaderSize + SimpleVars::kHeadSize> head{};
    if (file == nullptr || file->Read(head.data(), head.size()) != std::ssize(head) ||
        std::equal(kInvalidMark.begin(), kInvalidMark.end(), head.begin())) {
        return std::nullopt;
    }
    return SimpleVars::Read(std::span(head).subspan(kSaveBlockHeaderSize));
}

Slot ScanSlot(int32_t index) {
    Slot slot;
    if (IsCloudSlot(index) && !(Account_IsSignedIn() && Account_IsNetworkReachable())) {
        return slot;
    }
    std::optional<SimpleVars> head = ReadHead(index);
    if (!head || head->version != kSaveVersion) {
        return slot;
    }
    slot.cloudVersion = head->cloudVersion;
    if (SaveGame_CheckSlotFile(index)) {
        slot.state = SaveSlotState::Valid;
        head->title[kMaxKeyLength] = 0;
        TextString::Copy(slot.title, CText::LookupGlobal(TextString::ToAscii(head->title.data())));
    } else {
        slot.state = SaveSlotState::Unreadable;
        CScreenMessages::InsertNumbers(CText::LookupGlobal("FEC_SLC"), {index + 1}, slot.title);
    }
    return slot;
}

} // namespace

void SaveGame_InitNames() {
    gNameBase = "ZRK3NTRsf";
}

std::optional<std::string> SaveGame_MakeSlotFileName(int32_t slot) {
    if (!IsSlot(slot)) {
        return std::nullopt;
    }
    std::string name = gNameBase;
    if (IsCloudSlot(slot)) {
        const std::string id = Account_GetAccountId().value_or("");
        if (!CanBeInFileName(id)) {
            return std::nullopt;
        }
        name = id.substr(0, kMaxAccountIdLength) + '_';
    }
    std::ranges::replace(name, '?', ' ');
    return name + std::to_string(slot + 1) + ".b";
}

std::optional<std::string> SaveGame_CheckSlotFile(int32_t slot) {
    std::optional<std::string> name = SaveGame_MakeSlotFileName(slot);
    return name && Platform::OpenDataFile(*name, Platform::FileMode::Read) != nullptr ? name : std::nullopt;
}

void SaveGame_ScanSlots() {
    for (int32_t slot = 0; slot < kNumSaveSlots; ++slot) {
        gSlots[slot] = ScanSlot(slot);
    }
}

SaveSlotState SaveGame_GetSlotState(int32_t slot) {
    return IsSlot(slot) ? gSlots[slot].state : SaveSlotState::Empty;
}

const TextChar* SaveGame_GetSlotTitle(int32_t slot) {
    return IsSlot(slot) ? gSlots[slot].title.data() : u"";
}

std::optional<std::vector<uint8_t>> ReadSaveFile(const std::string& name) {
    const FilePtr file = Platform::OpenDataFile(name, Platform::FileMode::Read);
    if (file == nullptr) {
        return std::nullopt;
    }
    std::vector<uint8_t> bytes(kMaxSaveFileSize);
    bytes.resize(static_cast<size_t>(std::max<int64_t>(file->Read(bytes.data(), std::ssize(bytes)), 0)));
    return bytes;
}

int32_t GetLocalCloudVersion(int32_t cloudSlot) {
    return gSlots[kFirstCloudSlot + cloudSlot].cloudVersion;
}
