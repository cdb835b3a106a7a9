// Reading the fight-move table.

#include <array>
#include <string_view>

#include "peds/Ped.h"
#include "peds/combat/FightMoves.h"
#include "platform/FileAccess.h"
#include "streaming/DataText.h"
#include "streaming/anim/AnimAssoc.h"
#include "streaming/anim/AnimStore.h"

namespace {

/// The file counts in frames of a thirtieth of a second.
constexpr float kSecondsPerFrame = 0.033333335f;
constexpr std::string_view kEndWord = "ENDWEAPONDATA";

// This storage is used only when LoadFightMoveTable gets no table from its caller.
std::array<CFightMove, kNumFightMoves> s_ownedMoves;
// Points at s_ownedMoves or at a caller's table, which must then outlive every lookup. Null until
// the first load.
CFightMove* s_moves = nullptr;

// Every row is emptied first, so a second load starts clean even where rows were written through
// GetWritableFightMove. The three weapon blows then get the animation ids that a "default" in the
// file leaves in place.
void SetPresets(CFightMove* moves) {
    for (int i = 0; i < kNumFightMoves; ++i) {
        moves[i] = {};
    }
    moves[static_cast<int>(FightMoveId::FirstWeaponBlow)].animId = AnimId::WeaponFire;
    moves[static_cast<int>(FightMoveId::SecondWeaponBlow)].animId = AnimId::WeaponCrouchFire;
    moves[static_cast<int>(FightMoveId::ThirdWeaponBlow)].animId = AnimId::WeaponSpecial;
}

// Only the first letter counts. An empty field or an unknown letter leaves the level as it was,
// which after the presets is None.
void ReadLevel(std::string_view letter, FightHitLevel& level) {
    if (letter.empty()) {
        return;
    }
    switch (letter.front()) {
    case 'N':
        level = FightHitLevel::None;
        break;
    case 'G':
        level = FightHitLevel::Ground;
        break;
    case 'L':
        level = FightHitLevel::Low;
        break;
    case 'M':
        level = FightHitLevel::Medium;
        break;
    case 'H':
        level = FightHitLevel::High;
        break;
    default:
        break;
    }
}

/// "default" keeps the preset; a name the group does not have keeps it too.
void ReadAnim(std::string_view name, AnimId& anim, const CDataTextFile& file) {
    if (name == "default") {
        return;
    }
    // Id 0 stands for a move without an animation; PlayReaction starts nothing for it.
    if (name == "null") {
        anim = static_cast<AnimId>(0);
        return;
    }
    const CAnimAssoc* found = CAnimStore::GetGroupAssocByName(AnimGroupId::Man, name);
    if (found == nullptr) {
        file.Reject("the ped group has no animation of that name");
        return;
    }
    anim = found->animId;
}

/// Returns false at the end word.
bool ReadMove(std::string_view line, CFightMove& move, const CDataTextFile& file) {
    std::string_view name;
    float start = 0.0f;
    float end = 0.0f;
    float chain = 0.0f;
    std::string_view level;
    std::string_view anim;
    CFieldReader fields(line);
    fields.Read(name);
    // Only the start of the word is compared, so text attached behind it does no harm. A name
    // shorter than the end word simply fails to match.
    if (name.substr(0, kEndWord.size()) == kEndWord) {
        return false;
    }
    if (!fields.Read(start, end, chain, move.hitRadius, move.reach, level, anim, move.damage, move.flags)) {
        file.Reject("a fight move needs ten fields");
    }
    // The three times are converted here, so the rest of the code sees seconds: 15 frames become
    // 0.5.
    move.startTime = start * kSecondsPerFrame;
    move.endTime = end * kSecondsPerFrame;
    move.chainTime = chain * kSecondsPerFrame;
    ReadLevel(level, move.hitLevel);
    ReadAnim(anim, move.animId, file);
    return true;
}

// Rows are filled by position: the first line goes to row 0, the next to row 1, and so on. The
// name on a line is checked only against the end word, so reordering lines in the file reassigns
// the moves.
void ReadFile(CFightMove* moves) {
    CFileAccess::SelectDir("Data");
    CDataTextFile file("FISTFITE.DAT");
    CFileAccess::SelectDir("");
    int count = 0;
    while (const auto line = file.NextLine()) {
        // Tested before the write, so row 19 is the last that can be filled. With a full table the
        // end word itself arrives here, as the line after the twentieth.
        if (count == kNumFightMoves) {
            // Surplus lines before the end word have no row to go to.
            std::string_view name;
            CFieldReader(*line).Read(name);
            if (name.substr(0, kEndWord.size()) != kEndWord) {
                file.Reject("the table holds twenty moves");
            }
            return;
        }
        if (!ReadMove(*line, moves[count], file)) {
            return;
        }
        ++count;
    }
}

} // namespace

// A table passed in is used as it stands, without presets or file. With null the module's own
// table is reset and read again.
void CPed::LoadFightMoveTable(CFightMove* table) {
    if (table != nullptr) {
        s_moves = table;
        return;
    }
    s_moves = s_ownedMoves.data();
    SetPresets(s_moves);
    ReadFile(s_moves);
}

const CFightMove* GetFightMoves() {
    return s_moves;
}

CFightMove& GetWritableFightMove(FightMoveId move) {
    // Emptied at each bad request, so a write through the returned reference does not show up in a
    // later lookup. Stepping back from None gives -1, which ends here.
    static CFightMove spare;
    const auto index = static_cast<int>(move);
    if (s_moves == nullptr || index < 0 || index >= kNumFightMoves) {
        spare = {};
        return spare;
    }
    return s_moves[index];
}

const CFightMove& GetFightMove(FightMoveId move) {
    return GetWritableFightMove(move);
}
