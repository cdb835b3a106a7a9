/*
 * Runs one script thread: each turn fetches command words at Ip and hands them to the command
 * table until a command ends the turn or the thread itself ends. Commands call back into the
 * thread to read operands, set the condition, and enter or leave subroutines. Calls share one
 * array of locals, in which a frame base marks where the current subroutine's locals begin. Faults
 * go through Abort, which moves the record to the idle list but returns to its caller, so code
 * that goes on afterwards must test IsActive.
 */
#include "script/ScriptThread.h"

#include "base/Convert.h"
#include "base/FrameTimer.h"
#include "base/Log.h"
#include "base/StringUtil.h"
#include "control/Pad.h"
#include "frontend/hud/ScreenMessages.h"
#include "peds/player/PlayerInfo.h"
#include "script/CommandTable.h"
#include "script/ScriptEngine.h"

#include <algorithm>
#include <string>

namespace {

constexpr uint16_t kLongestAndGroup = 8;
// Or-groups count down from at most 28 to this state, and the test made in it closes the group.
constexpr uint16_t kLastOrState = 21;

// A return entry. That of a plain call is the offset alone.
constexpr uint32_t kReturnOffsetMask = ScriptFormat::kMaxMemorySize - 1;
// The flags sit above the offset and the skip count fills the top byte, so an offset must stay
// below bit 22 and a skip count must not exceed 255.
constexpr uint32_t kInvertsCondition = 1 << 22;
constexpr uint32_t kHasArguments = 1 << 23;
constexpr int kSkipCountShift = 24; ///< The bytes that the call's label and arguments take.

constexpr int kIdentityShift = 24;

/// The three bytes behind the command word of a call with arguments.
struct CallCounts {
    uint8_t arguments = 0;
    uint8_t results = 0;
    uint8_t frameSize = 0; ///< The locals that the caller keeps for itself.
};

CallCounts ReadCallCounts(CScriptThread& thread) {
    const std::span<const uint8_t> bytes = thread.ReadBytes(3);
    return bytes.empty() ? CallCounts() : CallCounts{bytes[0], bytes[1], bytes[2]};
}

} // namespace

// The list links are wiped too, so the record must be on neither list at this point.
void CScriptThread::Reset() {
    const int32_t id = Id;
    *this = CScriptThread();
    Id = id;
    CopyString(Name.data(), Name.size(), FormatString("id%02i", id));
}

// The view points into the record and may lack a terminator when the name fills the array, which
// is why Abort copies it before printing.
std::string_view CScriptThread::GetName() const {
    return {Name.begin(), std::find(Name.begin(), Name.end(), '\0')};
}

// Cleared first because copy adds no padding: "ab" over "id1234" would otherwise leave "ab1234".
void CScriptThread::SetName(std::string_view name) {
    Name = {};
    ToLower(name).copy(Name.data(), Name.size());
}

// The first record yields 1 << 24, so identities lie above the bare offsets that stand for
// globals. The record must be an element of the engine's array.
uint32_t CScriptThread::GetIdentity() const {
    return static_cast<uint32_t>(this - CScriptEngine::threads.data() + 1) << kIdentityShift;
}

// The early return keeps a record from being unlinked twice.
void CScriptThread::End() {
    if (!IsActive) {
        return;
    }
    if (EndsMission) {
        CScriptEngine::MissionRunning = false;
    }
    CScriptEngine::RemoveFromList(*this, CScriptEngine::ActiveThreads);
    CScriptEngine::AddToList(*this, CScriptEngine::IdleThreads);
    IsActive = false;
}

void CScriptThread::Abort(const char* fault) {
    if (IsActive) {
        LogError("%s: thread '%s' ended at offset %u: %s", CScriptEngine::kFileName, std::string(GetName()).c_str(), Ip,
                 fault);
        End();
    }
}

void CScriptThread::Process() {
    if (IsMission) {
        CheckDeathOrArrest();
    }
    // At depth 1 the return leads to the thread's outermost level. WakeTime is untouched, so a
    // pending wait still has to run out.
    if (EndsMission && CScriptEngine::SkipSubroutineCounter == 1 && StackDepth == 1) {
        ReturnFromCall();
    }
    if (CFrameTimer::gameTime < WakeTime) {
        WaitOrSkip();
        return;
    }

    // A command can end this thread, and even hand its record to a new one.
    const int32_t id = Id;
    // The command budget belongs to the engine and not to the thread.
    while (IsActive && Id == id) {
        if (--CScriptEngine::commandsLeftInTurn < 0) {
            Abort("it never waits");
        } else if (ExecuteCommand() != ScriptFlow::Continue) {
            break;
        }
    }
}

void CScriptThread::WaitOrSkip() {
    const CPad& pad = CPad::Player();
    // Needs a fresh press; a button held since the frame before does not count. The thread resumes
    // on its next turn, as Process returns after this.
    if (SkipWaitByButton && pad.ControlsEnabled() && pad.NewState.ButtonA != 0 && pad.OldState.ButtonA == 0) {
        WakeTime = 0;
        CScreenMessages::ExpireBriefsAndTitle();
    }
}

ScriptFlow CScriptThread::ExecuteCommand() {
    const uint32_t word = ReadUnsigned(sizeof(uint16_t));
    // A failed fetch reads as 0, which must not be looked up as a command.
    if (!IsActive) {
        return ScriptFlow::EndTurn;
    }
    NotFlag = (word & ScriptFormat::kNotBit) != 0;
    const ScriptCommand* command = ScriptCommandTable::Get().Find(word & ~uint32_t{ScriptFormat::kNotBit});
    return command != nullptr ? command->Run(*this) : ScriptFlow::NoSuchCommand;
}

void CScriptThread::CheckDeathOrArrest() {
    const CPlayerInfo& player = GetCurrentPlayerInfo();
    if (!DeathArrestCheck || !CScriptEngine::IsOnMission() || !(player.IsKilled() || player.IsArrested())) {
        return;
    }
    // Drops the inner calls and pops the outermost: from depth 3 the thread goes to 1, then 0, and
    // continues behind its first call.
    if (StackDepth > 0) {
        StackDepth = 1;
        ReturnFromCall();
    }
    // The dropped calls never gave back their frame sizes, so the base is set outright.
    Locals[kFrameBase] = 0;
    CScreenMessages::ClearSmallMessages();
    CScriptEngine::SetGlobalInt(CScriptEngine::OnMissionVariable, 0);
    DeathArrestHappened = true;
    // Process tests the wait after this call, so the thread runs in the same turn.
    WakeTime = 0;
}

void CScriptThread::UpdateCondition(bool result) {
    const bool holds = result != NotFlag;
    if (AndOrState == 0) {
        Condition = holds;
    } else if (AndOrState <= kLongestAndGroup) {
        Condition = Condition && holds;
        --AndOrState;
    } else {
        // From state 23, the results false, true, false take the state through 22 and 21 to 0 and
        // leave the condition true.
        Condition = Condition || holds;
        AndOrState = AndOrState <= kLastOrState ? 0 : AndOrState - 1;
    }
}

void CScriptThread::OpenConditionGroup(int32_t state) {
    // The operand decides how the group starts, even where it does not fit the 16-bit state.
    AndOrState = static_cast<uint16_t>(state);
    // An and-group starts true and an or-group false, so the first test alone decides at that
    // point. The operand 65536 clears the condition although its 16-bit state is 0.
    if (state != 0) {
        Condition = state <= kLongestAndGroup;
    }
}

bool CScriptThread::PushReturn(uint32_t entry) {
    if (StackDepth == kStackSize) {
        Abort("its calls nest too deeply");
        return false;
    }
    ReturnStack[StackDepth++] = entry;
    return true;
}

void CScriptThread::Call(uint32_t target) {
    if (PushReturn(Ip)) {
        Ip = target;
    }
}

// Arguments go straight into the callee's first locals while operands are still resolved in the
// caller's frame. With base 5 and frame size 10 they land in slots 15 onwards, and the base then
// becomes 15.
void CScriptThread::CallWithArguments(bool negate) {
    const uint32_t countsOffset = Ip;
    const CallCounts counts = ReadCallCounts(*this);
    const uint32_t operandsOffset = Ip;
    int32_t label = 0;
    ReadArgs({&label, 1});
    ReadArgs(FrameLocals(counts.frameSize, counts.arguments));

    const uint32_t skipCount = Ip - operandsOffset;
    if (skipCount > UINT8_MAX || counts.results > ScriptArgs.size()) {
        Abort("a call has too many operands");
    }
    // The offset of the counts is kept because the return needs them again. With counts at 102 and
    // 7 bytes of label and arguments, the return reads up to 105 and skips to 112, where the
    // result operands begin.
    const uint32_t entry =
        countsOffset | kHasArguments | (negate ? kInvertsCondition : 0) | skipCount << kSkipCountShift;
    if (IsActive && PushReturn(entry)) {
        Locals[kFrameBase] = WrappingAdd(Locals[kFrameBase], counts.frameSize);
        Ip = CScriptEngine::ResolveLabel(label);
    }
}

void CScriptThread::ReturnFromCall() {
    if (StackDepth == 0) {
        Abort("it returns without a call");
        return;
    }
    const uint32_t entry = ReturnStack[--StackDepth];
    Ip = entry & kReturnOffsetMask;
    if ((entry & kHasArguments) != 0) {
        ReturnResults(entry);
    }
}

void CScriptThread::ReturnResults(uint32_t entry) {
    if ((entry & kInvertsCondition) != 0) {
        Condition = !Condition;
    }
    // The counts are read again, and a new mission may have been loaded over them.
    const CallCounts counts = ReadCallCounts(*this);
    if (counts.results > ScriptArgs.size()) {
        Abort("a call has too many results");
        return;
    }
    Ip += entry >> kSkipCountShift;
    // The results are the callee's locals right behind its arguments. They are copied out before
    // the base moves back, because the operands that receive them belong to the caller's frame and
    // may overlap them.
    const std::span<const int32_t> results = FrameLocals(counts.arguments, counts.results);
    std::copy(results.begin(), results.end(), ScriptArgs.begin());
    Locals[kFrameBase] = WrappingAdd(Locals[kFrameBase], -counts.frameSize);
    WriteResults(results.size());
}
