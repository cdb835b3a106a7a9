/*
 * Keeps a table of what each save slot holds. A scan fills it by reading every slot's file, and
 * the state, title and cloud version getters answer from it without touching the disk, so they
 * show the last scan only. For the scan a slot number becomes a file name, the file is read whole
 * with its failure kept as text, and its bytes are split into blocks, the first of which decides
 * whether the slot is valid. The same examination tells whether a file must be kept from being
 * saved over. Names of local slots need the base name to be set first.
 */
#include "host/save/SaveSlots.h"

#include "base/Log.h"
#include "base/StringUtil.h"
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
#include <cerrno>
#include <cstring>
#include <map>
#include <string_view>
#include <utility>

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

bool IsMarkedNotValid(std::span<const uint8_t> bytes) {
    return bytes.size() >= kInvalidMark.size() && std::equal(kInvalidMark.begin(), kInvalidMark.end(), bytes.begin());
}

/// What a slot's file holds. Only a whole save of this version that the game can take has a head, so that a damaged
/// one is shown as such and not offered to be loaded.
struct SlotFile {
    bool free = false; ///< No file, or one marked as not finished yet: nothing of the player's is lost by a save.
    std::optional<SimpleVars> head;
    std::string fault; ///< Why a file that is there has no head.
};

SlotFile ExamineSlotFile(const std::string& name) {
    const SaveFileBytes file = ReadSaveFile(name);
    // A file that could not be read is never free, because a fault rules that out even though its
    // bytes are empty. A missing file carries no fault and is free.
    SlotFile slot{.free = !file.present || (file.fault.empty() && IsMarkedNotValid(file.bytes)), .fault = file.fault};
    std::optional<SaveBlocks> blocks;
    if (!slot.free && slot.fault.empty()) {
        blocks = SplitSaveBlocks(file.bytes, &slot.fault);
    }
    if (blocks) {
        slot.head = SimpleVars::Read(blocks->simpleVars);
    }
    // Dropping the head makes the slot unreadable, and the fault set with it gives the log a
    // reason.
    if (slot.head && !slot.head->IsInRange()) {
        slot.head.reset();
        slot.fault = "its SIMP block holds values that the game cannot take";
    }
    return slot;
}

Slot ShowAsUnreadable(int32_t index) {
    Slot slot;
    slot.state = SaveSlotState::Unreadable;
    // Slots are counted from 0 here but shown from 1, so index 0 is named as slot 1.
    CScreenMessages::InsertNumbers(CText::LookupGlobal("FEC_SLC"), {index + 1}, slot.title);
    return slot;
}

/// A file that is there but is no save of this game is the player's all the same, and is shown as one that cannot be
/// read, never as an empty slot.
Slot ScanSlot(int32_t index) {
    const std::optional<std::string> name = SaveGame_MakeSlotFileName(index);
    // While the player is signed out or offline, a cloud slot counts as empty with cloud version
    // -1, even if its file is on this device.
    if (!name || (IsCloudSlot(index) && !(Account_IsSignedIn() && Account_IsNetworkReachable()))) {
        return {};
    }
    SlotFile file = ExamineSlotFile(*name);
    // Called before the early returns and with an empty fault too, since that is what clears the
    // last one reported.
    ReportSaveFault(*name, SaveFileUse::Reading, file.fault);
    if (file.free) {
        return {};
    }
    if (!file.head || !SaveGame_CheckSlotFile(index)) {
        return ShowAsUnreadable(index);
    }
    Slot slot;
    slot.state = SaveSlotState::Valid;
    slot.cloudVersion = file.head->cloudVersion;
    // The title read from the file may have no terminator. Ending it at index 8 leaves a key of at
    // most eight characters for the lookup.
    file.head->title[kMaxKeyLength] = 0;
    TextString::Copy(slot.title, CText::LookupGlobal(TextString::ToAscii(file.head->title.data())));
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
        // Without an account the id is empty, which the next check refuses, so cloud slots have no
        // name then.
        const std::string id = Account_GetAccountId().value_or("");
        if (!CanBeInFileName(id)) {
            return std::nullopt;
        }
        // The account id takes the place of the base name: an id of 40 characters is cut to 31 and
        // followed by an underscore and the slot's number.
        name = id.substr(0, kMaxAccountIdLength) + '_';
    }
    std::ranges::replace(name, '?', ' ');
    return name + std::to_string(slot + 1) + ".b";
}

std::optional<std::string> SaveGame_CheckSlotFile(int32_t slot) {
    std::optional<std::string> name = SaveGame_MakeSlotFileName(slot);
    return name && Platform::OpenDataFile(*name, Platform::FileMode::Read) != nullptr ? name : std::nullopt;
}

bool SaveGame_ProtectsSlotFile(int32_t slot) {
    const std::optional<std::string> name = SaveGame_MakeSlotFileName(slot);
    // A slot that has no name has no file to protect, so it is treated as free.
    const SlotFile file = name ? ExamineSlotFile(*name) : SlotFile{.free = true};
    if (file.free || file.head) {
        return false;
    }
    ReportSaveFault(*name, SaveFileUse::Reading, file.fault);
    LogError("%s: is kept as it is, and the game is not saved over it", name->c_str());
    return true;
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

SaveFileBytes ReadSaveFile(const std::string& name) {
    SaveFileBytes file;
    const FilePtr opened = Platform::OpenDataFile(name, Platform::FileMode::Read);
    if (opened == nullptr) {
        // Only ENOENT means that there is no file. Any other failure to open leaves it present
        // with a fault, so that it is not taken for an empty slot.
        file.present = errno != ENOENT;
        file.fault = file.present ? FormatString("cannot be read: %s", Platform::DescribeFileError(errno)) : "";
        return file;
    }
    const int64_t size = opened->GetSize();
    // Checked before the buffer is sized, so that an oversized file is never loaded into memory.
    if (size > static_cast<int64_t>(kMaxSaveFileSize)) {
        file.fault = FormatString("is %lld bytes long, more than a save can be", static_cast<long long>(size));
        return file;
    }
    file.bytes.resize(static_cast<size_t>(std::max<int64_t>(size, 0)));
    // A negative size is passed on as the count and ends in the read error below. A size of 0
    // skips the read, matches its count and is reported as empty.
    const int64_t count = size > 0 ? opened->Read(file.bytes.data(), size) : size;
    if (count < 0) {
        file.fault = FormatString("cannot be read: %s", std::strerror(errno));
    } else if (count != size) {
        file.fault = "became shorter while it was read";
    } else if (size == 0) {
        file.fault = "is empty";
    }
    return file;
}

void ReportSaveFault(const std::string& name, SaveFileUse use, const std::string& fault) {
    // By path, as the player's folder may change.
    static std::map<std::pair<std::string, SaveFileUse>, std::string> reported;
    // A new key starts with an empty string, so the first fault of a file differs from it and is
    // logged.
    std::string& last = reported[{Platform::GetDataPath() + name, use}];
    if (!fault.empty() && fault != last) {
        LogError("%s: %s", name.c_str(), fault.c_str());
    }
    last = fault;
}

int32_t GetLocalCloudVersion(int32_t cloudSlot) {
    return gSlots[kFirstCloudSlot + cloudSlot].cloudVersion;
}
