/*
 * Saves, deletes, selects and restores the slots. A save gathers the game's state into blocks,
 * joins them, puts the finished file in the old one's place, and then offers a cloud slot's bytes
 * for upload. A load takes two calls: SaveGame_SelectLoadSlot notes the file's name, and
 * SaveGame_ReadBlocks later reads that file and restores from it. The last error, the noted name
 * and the mark for hours already spent are shared between these calls.
 */
#include "host/save/SaveGame.h"

#include "audio/SoundFrontEnd.h"
#include "audio/music/MusicManager.h"
#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/Log.h"
#include "control/Cheats.h"
#include "frontend/CreditsRoll.h"
#include "frontend/Stats.h"
#include "frontend/menus/FrontEnd.h"
#include "frontend/menus/Options.h"
#include "gameplay/PlayerRespawnLogic.h"
#include "gameplay/garages/GarageSystem.h"
#include "gameplay/weapons/ProjectileList.h"
#include "host/save/CloudSaves.h"
#include "host/save/SaveFile.h"
#include "host/save/SaveSlots.h"
#include "host/save/SimpleVars.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "platform/Paths.h"
#include "script/ScriptEngine.h"
#include "streaming/ResourceStreamer.h"
#include "world/objects/Object.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>

namespace {

constexpr int kMinutesSpentSaving = 360;

SaveError gLastError = SaveError::None;
// Changed only by a selection that succeeds; after a failed one the earlier name still stands.
std::string gFileToLoad;
/// The hours have passed, but the save has not been written yet. The menu tries again in every frame.
bool gHoursSpent = false;

/// Saving from the menu is a night's sleep.
void SaveGame_PrepareForSave() {
    // Only the first try gets past this. Three tries at a failing save still cost six hours, not
    // eighteen.
    if (std::exchange(gHoursSpent, true)) {
        return;
    }
    CPlayerRespawnLogic::AdvanceGameClock(kMinutesSpentSaving);
    if (CPlayerPed* player = GetCurrentPlayerPed()) {
        player->stamina.current = player->stamina.maximum;
    }
    CMusicManager::ResetStations();
}

std::optional<std::vector<uint8_t>> SaveGame_WriteBlocks(int32_t cloudVersion) {
    CResourceStreamer::MakeSpaceFor(kMaxSaveFileSize);
    SimpleVars vars = SaveGame_BuildSimpleVars();
    vars.cloudVersion = cloudVersion;

    ByteWriter script;
    ByteWriter garages;
    ByteWriter player;
    ByteWriter stats;
    CScriptEngine::SaveState(script);
    CGarageSystem::SaveCars(garages);
    GetCurrentPlayerInfo().WriteSaveBlock(player);
    gStats.WriteBlock(stats);
    // The spans point into buffers that end with this function; joining copies them into the
    // returned vector in time.
    return JoinSaveBlocks({vars.Write(), script.Bytes(), garages.Bytes(), player.Bytes(), stats.Bytes()});
}

/// The script comes first because it alone can tell a save of another game, and changes nothing when it does.
/// Returns what kept the blocks from being restored; empty when nothing did.
std::string RestoreBlocks(const SaveBlocks& blocks) {
    const SimpleVars vars = SimpleVars::Read(blocks.simpleVars);
    // Tested before anything in the running game is changed.
    if (!vars.IsInRange()) {
        return "its SIMP block holds values that the game cannot take";
    }
    ByteReader script(blocks.script);
    // An empty block is left out of the file, so a missing script block is no fault and is passed
    // over. The garages below are treated alike.
    if (!script.AtEnd() && !CScriptEngine::LoadState(script)) {
        return "its SRPT block is no state of this game's script";
    }
    SaveGame_RestoreSimpleVars(vars);

    ByteReader garages(blocks.garages);
    if (!garages.AtEnd() && !CGarageSystem::LoadCars(garages)) {
        return "its GRGE block is no garage state of this game";
    }
    CProjectileList::RemoveAll();
    CObject::RemoveTemporaryObjects();

    ByteReader player(blocks.player);
    // There is no test for an empty block here or for the statistics, because SplitSaveBlocks has
    // already refused a file in which either is too short.
    if (!GetCurrentPlayerInfo().ReadSaveBlock(player)) {
        return "its PLYR block is no player of this game";
    }
    ByteReader stats(blocks.stats);
    return gStats.ReadBlock(stats) ? "" : "its STAT block holds statistics that the game cannot take";
}

/// The bytes that now are the slot's file; nothing, and the reason in `fault`, when the old file is still there.
std::optional<std::vector<uint8_t>> WriteSlotFile(const std::string& name, int32_t slot, bool byScript,
                                                  std::string* fault) {
    // Nothing is prepared for a save whose temporary file cannot even be made.
    const std::unique_ptr<Platform::FileReplacement> replacement = Platform::BeginDataFileReplacement(name);
    // The reason is taken from errno at once, before another call can change it.
    if (replacement == nullptr) {
        *fault = std::string("cannot be written: ") + std::strerror(errno);
        return std::nullopt;
    }
    // From here on the slot is the one saved last, whether or not the write then succeeds.
    gOptions.lastSaveSlot = slot;
    if (!byScript) {
        SaveGame_PrepareForSave();
    }
    // The cloud counts its slots from zero, so slot 7 asks for cloud slot 1. If the cloud's copy
    // is known as version 4, this save becomes 5 and does not look older than it. Other slots
    // carry 0.
    const int32_t cloudVersion = IsCloudSlot(slot) ? gPcSave.GetNextVersion(slot - kFirstCloudSlot) : 0;
    std::optional<std::vector<uint8_t>> file = SaveGame_WriteBlocks(cloudVersion);
    if (!file) {
        *fault = "the game's state does not fit into a save";
    } else if (!replacement->Finish(*file, fault)) {
        // Dropping the bytes tells the caller that the old file is still in place, and so keeps
        // them from being uploaded.
        file.reset();
    }
    return file;
}

} // namespace

bool SaveGame_SaveToSlot(int32_t slot, bool byScript) {
    const std::optional<std::string> name = SaveGame_MakeSlotFileName(slot);
    if (!name) {
        return false;
    }
    std::string fault;
    const std::optional<std::vector<uint8_t>> file = WriteSlotFile(*name, slot, byScript, &fault);
    ReportSaveFault(*name, SaveFileUse::Writing, fault);
    if (!file) {
        gLastError = SaveError::NotWritten;
        return false;
    }

    gLastError = SaveError::None;
    // Cleared only once the file is written, so the next save from the menu spends its own hours.
    gHoursSpent = false;
    // The upload comes after the local file is in place and returns no result, so the save counts
    // as done whatever the cloud does.
    if (IsCloudSlot(slot)) {
        gPcSave.Upload(slot - kFirstCloudSlot, std::move(*file));
    }
    return true;
}

bool SaveGame_DeleteSlot(int32_t slot) {
    const std::optional<std::string> name = SaveGame_MakeSlotFileName(slot);
    // A file that was not there to begin with counts as deleted.
    if (!name || (!Platform::RemoveDataFile(*name) && errno != ENOENT)) {
        return false;
    }
    gLastError = SaveError::None;
    // The menu must not offer to resume from a slot whose file has just gone.
    if (slot == gOptions.lastSaveSlot) {
        gFrontEnd.resumeSlotValid = false;
    }
    return true;
}

bool SaveGame_SelectLoadSlot(int32_t slot) {
    const std::optional<std::string> name = SaveGame_CheckSlotFile(slot);
    gLastError = name ? SaveError::None : SaveError::NotOpened;
    if (name) {
        gFileToLoad = *name;
    }
    return name.has_value();
}

bool SaveGame_ReadBlocks() {
    CCreditsRoll::Stop();
    CCheats::ResetAll();

    // The blocks found below point into these bytes, so they must stay until RestoreBlocks is
    // done. Each later step runs only while no fault has been found, and the first one is what
    // gets reported.
    const SaveFileBytes file = ReadSaveFile(gFileToLoad);
    std::string fault = file.present ? file.fault : "has gone";
    std::optional<SaveBlocks> blocks;
    if (fault.empty()) {
        blocks = SplitSaveBlocks(file.bytes, &fault);
    }
    if (blocks) {
        fault = RestoreBlocks(*blocks);
    }
    ReportSaveFault(gFileToLoad, SaveFileUse::Reading, fault);
    if (!fault.empty()) {
        return false;
    }
    CResourceStreamer::ReleaseAllUnflagged();
    CSoundFrontEnd::SetMusicMasterVolume(static_cast<uint8_t>(gOptions.musicVolume));
    CSoundFrontEnd::SetEffectsMasterVolume(static_cast<uint8_t>(gOptions.effectsVolume));
    return true;
}

void SaveGame_FinishLoad() {
    // A save that failed before the load may have left the mark set; the first menu save
    // afterwards would then pass without moving the clock.
    gHoursSpent = false;
}

SaveError SaveGame_GetLastError() {
    return gLastError;
}
