#pragma once

// The nine save slots. Each is one file in the player's folder; two of them are mirrored in the cloud.

#include "frontend/text/TextString.h"

#include <cstdint>
#include <optional>
#include <string>

constexpr int32_t kNumSaveSlots = 9;
constexpr int32_t kFirstCloudSlot = 6;
constexpr int32_t kNumCloudSlots = 2;
constexpr int32_t kAutoSaveSlot = 8;

constexpr bool IsCloudSlot(int32_t slot) {
    return slot >= kFirstCloudSlot && slot < kFirstCloudSlot + kNumCloudSlots;
}

enum class SaveSlotState : int32_t {
    Valid = 0,
    Empty = 1,      ///< No file, one marked as not finished, or a cloud slot while the account is away.
    Unreadable = 2, ///< A file that is there but does not open, or is no whole save of this version.
};

enum class SaveError : int32_t { None = 0, NotWritten = 1, NotOpened = 7 };

/// Sets the base of the local slots' file names; at boot.
void SaveGame_InitNames();
/// Nothing for a slot that does not exist, and for a cloud slot without a usable account id.
std::optional<std::string> SaveGame_MakeSlotFileName(int32_t slot);
/// The file's name, when it opens.
std::optional<std::string> SaveGame_CheckSlotFile(int32_t slot);

/// Reads the head of every slot's file. The two queries answer as of the last scan.
void SaveGame_ScanSlots();
SaveSlotState SaveGame_GetSlotState(int32_t slot);
/// Never null.
const TextChar* SaveGame_GetSlotTitle(int32_t slot);

/// A save from the menu first moves the clock on by six hours. On failure the slot keeps its old save.
bool SaveGame_SaveToSlot(int32_t slot, bool byScript = false);
/// True, with a line in the log, when the slot holds a file that is no save the game can load. That file is still
/// the player's: only a save into a slot that the player chose may replace it.
bool SaveGame_ProtectsSlotFile(int32_t slot);
/// False when the file is still there.
bool SaveGame_DeleteSlot(int32_t slot);

/// Makes the slot the one that the next load reads. False when its file does not open.
bool SaveGame_SelectLoadSlot(int32_t slot);
/// Restores the selected slot; the script's start-up calls it. A damaged file restores nothing.
bool SaveGame_ReadBlocks();
/// After a load, whether it succeeded or not.
void SaveGame_FinishLoad();

/// The outcome of the last save, deletion or selection.
SaveError SaveGame_GetLastError();

/// After signing in: forgets what was known of the cloud, and asks again.
void SaveGame_InitCloud();
/// Once a tick: offers the cloud again the saves it refused while busy.
void SaveGame_UpdateCloud();
