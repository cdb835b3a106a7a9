#pragma once

// Event flags: 32-bit words through which threads signal bit patterns to each other. There are 255
// for the life of the process. An id that was never issued is refused by every operation.

#include <cstdint>

using EventFlagId = int32_t;

constexpr EventFlagId kNoEventFlag = -1;

// Results of a poll or a wait.
constexpr int kEventFlagSatisfied = 0;
constexpr int kEventFlagNotSatisfied = -1;

// Modes of a poll or a wait; they combine.
constexpr uint32_t kEventFlagAny = 0;          ///< One bit of the pattern suffices.
constexpr uint32_t kEventFlagAll = 1;          ///< Every bit of the pattern must be set.
constexpr uint32_t kEventFlagClearPattern = 4; ///< On success, clear the pattern's bits.
constexpr uint32_t kEventFlagClearAll = 8;     ///< On success, clear the whole word.

/// Ids count up from 1; `kNoEventFlag` when all are taken. Name and attributes are not used.
EventFlagId EventFlag_Create(const char* name, uint32_t attributes, uint32_t initialBits);

void EventFlag_Set(EventFlagId id, uint32_t bits);
/// Keeps only the bits of `mask`: pass the complement of those to clear.
void EventFlag_Clear(EventFlagId id, uint32_t mask);

/// Tests once. `result` receives the pattern's bits that were set, satisfied or not.
int EventFlag_Poll(EventFlagId id, uint32_t pattern, uint32_t mode, uint32_t* result = nullptr);
/// Blocks, without a time limit, until the test is satisfied.
int EventFlag_Wait(EventFlagId id, uint32_t pattern, uint32_t mode, uint32_t* result = nullptr);
