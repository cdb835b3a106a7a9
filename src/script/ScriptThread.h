#pragma once

#include "script/ScriptFormat.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

/// What a thread does after a command.
enum class ScriptFlow : int8_t { NoSuchCommand = -1, Continue = 0, EndTurn = 1 };

/// Carries the results of a call from the callee's frame to the caller's. Shared by all threads.
inline std::array<int32_t, 32> ScriptArgs = {};

/// One of the script's cooperative threads.
///
/// Every fetch and every variable is checked. A thread that fails a check is ended on the spot; what it reads after
/// that is zeros and null variables, and the command at hand is not run.
class CScriptThread {
public:
    static constexpr size_t kStackSize = 16;
    static constexpr size_t kNumLocals = 107;
    // Two locals count milliseconds, and the last holds the number of the current frame's local 0.
    static constexpr size_t kTimerA = 104;
    static constexpr size_t kTimerB = 105;
    static constexpr size_t kFrameBase = 106;

    /// Forgets all but the id, and takes the name that goes with it.
    void Reset();
    /// One turn.
    void Process();
    ScriptFlow ExecuteCommand();
    void CheckDeathOrArrest();
    /// Moves the thread to the idle list, and ends the mission if it is the mission's thread.
    void End();
    /// Logs the fault in the script, and ends the thread.
    void Abort(const char* fault);

    std::string_view GetName() const;
    /// Keeps the first eight characters, in lower case.
    void SetName(std::string_view name);
    /// Distinct for each record, and for each script offset added to it. Markers are keyed by such sums.
    uint32_t GetIdentity() const;

    // Conditions and calls.
    void UpdateCondition(bool result);
    /// The next 1 to 8 tests must all hold; for 21 to 28, one of the next 1 to 8.
    void OpenConditionGroup(int32_t state);
    void Call(uint32_t target);
    /// Reads the three counts, the label and the arguments, and enters the subroutine in a new frame of locals.
    void CallWithArguments(bool negate);
    void ReturnFromCall();

    // Operands. All but the `Peek` ones move the instruction pointer past what they read.
    /// Empty when the bytes are not all there.
    std::span<const uint8_t> ReadBytes(size_t count);
    /// Fills `values` up to an end-of-list operand, and returns how many it did not fill.
    size_t ReadArgs(std::span<int32_t> values);
    int32_t PeekArg(uint32_t offset);
    int32_t* VariableAddress();
    /// Of the next operand: its variable's identity, or else that of its place in this thread's code.
    uint32_t PeekOperandIdentity();
    /// Stores the first slots of `ScriptArgs` in the next variable operands.
    void WriteResults(size_t count);

    CScriptThread* Next = nullptr; ///< In the idle or the active list.
    CScriptThread* Prev = nullptr;
    int32_t Id = 0;                                      ///< Counts the threads started.
    std::array<char, ScriptFormat::kTextSize> Name = {}; ///< Padded with zeros, but not always terminated.
    uint32_t Ip = 0;                                     ///< Script offset of the next byte to read.
    std::array<uint32_t, kStackSize> ReturnStack = {};
    uint16_t StackDepth = 0; ///< Entries in use.
    std::array<int32_t, kNumLocals> Locals = {};
    bool IsActive = false;            ///< On the active list.
    bool Condition = false;           ///< The result of the last test, or of the group so far.
    bool IsMission = false;           ///< What it creates goes on the clean-up list.
    bool SkipWaitByButton = false;    ///< Button A cuts the present wait short.
    uint32_t WakeTime = 0;            ///< Game time in ms before which it does not run.
    uint16_t AndOrState = 0;          ///< See `OpenConditionGroup`; counts down with each test.
    bool NotFlag = false;             ///< The running command's test is inverted.
    bool DeathArrestCheck = true;     ///< The player's death or arrest pulls it out of its subroutines.
    bool DeathArrestHappened = false; ///< That has happened.
    bool EndsMission = false;         ///< The mission is over when this thread is.

private:
    /// Up to four bytes, little-endian.
    uint32_t ReadUnsigned(size_t size);
    int32_t ReadValue(ScriptArgType type);
    int32_t* ReadVariable(ScriptArgType type);
    int32_t ReadArrayIndex();
    /// `count` locals from that number in the current frame; empty when they are not all there.
    std::span<int32_t> FrameLocals(int64_t first, size_t count);
    int32_t* FrameLocal(int64_t number);
    int32_t* Global(int32_t number);
    bool PushReturn(uint32_t entry);
    void ReturnResults(uint32_t entry);
    void WaitOrSkip();
};
