// The back end's request engine: one-time start, the per-tick step of its modules in their fixed order, and the
// pieces every module shares (log hook, counted allocator, wall-clock timers, error codes).
//
// Every module follows one convention: its record starts with `state` (0 idle) and `error` (0 none); a start
// operation answers 0 and changes nothing unless `state` is 0; the module's step moves `state` on by one per tick and
// leaves its results readable until the next start.
#pragma once

#include <cstddef>
#include <cstdint>

/// The back end's log hook. Lines are dropped on purpose: some would carry a ticket or an address with one.
[[gnu::format(printf, 1, 2)]] void tvLog(const char* format, ...);

/// Codes that modules leave in `error`. Server pairs map to -10 to -36 (`tvMapErrorReply`).
enum TvError : int32_t {
    kTvOk = 0,
    kTvFailed = -1,           ///< Unmapped error reply, no memory, back-off running, bad document.
    kTvNoTicketOrStatus = -2, ///< No ticket, no network, or a status outside 200 to 299.
    kTvMissingArguments = -5,
    kTvRemoteCancel = -7,
    kTvLinkFailed = -9,
    kTvEmailOrNicknameTaken = -10,
    kTvNicknameTaken = -11,
    kTvEmailTaken = -12,
    kTvNoPlayerAccount = -13,
    kTvNoVorlanAccount = -14,
    kTvNoSuchEmail = -15,
    kTvAgeOutOfRange = -16,
    kTvAgeLocaleOutOfRange = -17,
    kTvNicknameLength = -18,
    kTvPasswordLength = -19,
    kTvProfaneNickname = -20,
    kTvBadTicket = -21,
    kTvBadPassword = -22,
    kTvEmailNotSent = -23,
    kTvInvalidArgument = -24,
    kTvTooManyEmails = -25,
    kTvRedundant = -26,
    kTvInvalidEmail = -27,
    kTvPlateTaken = -28,
    kTvProfanePlate = -29,
    kTvProfaneText = -30,
    kTvInvalidBirthDate = -31,
    kTvInvalidNickname = -32,
    kTvInvalidPassword = -35,
    kTvTooManyLoginAttempts = -36,
    kTvNoSuchMemberFile = -100,
};

/// Starts every module once, in a fixed order; a second call does nothing. Always answers 1.
int32_t tvBackEndInit(const char* titleDirectory, const char* titleName, const char* platform, const char* environment);
/// One step of each module, in a fixed order, then the push-event dispatch. Nothing before the start.
void tvBackEndUpdate();

/// The next push message, which the caller frees with `tvmemFree`; null when none waits.
char* tvBackEndPopEvent();

/// An integer of the cloud configuration: source 0 is its XML text (-1 for a missing element), source 1 its JSON
/// text (0 for a missing key). An empty slot or another source gives 0.
int32_t cloudConfigGetInt(const char* name, int32_t source);
bool cloudConfigHas(int32_t source);

/// malloc and free with a count of live blocks (statistics only). A failed allocation is logged and gives null.
void* tvmemAlloc(size_t size);
void tvmemFree(void* block);

/// A window of wall-clock seconds. Never set (`end` 0), it never expires.
struct tvTimer {
    int64_t start = 0; ///< Whole seconds (gettimeofday).
    int64_t end = 0;   ///< Whole seconds; 0 when not set.
};

/// Whole seconds of the wall clock, or of the source set below.
int64_t tvTimeNow();
/// Replaces the wall clock, so that a test can step through long waits; null restores it.
void tvSetClockSource(int64_t (*source)());
void tvTimerInit(tvTimer& timer);
void tvTimerSet(tvTimer& timer, int64_t seconds);
bool tvTimerExpired(const tvTimer& timer);
