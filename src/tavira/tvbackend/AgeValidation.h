#pragma once

// Asks the service whether a player of that country and date of birth may have an account.

#include <cstdint>

enum TvAgeResult : int32_t {
    kTvAgeResultAllowed = 0,
    kTvAgeResultOutOfRange = 1,
    kTvAgeResultRefused = 2, ///< For a reason other than age.
};

void ageInit();
/// 0 while busy; the texts are cut to 10 and 12 characters.
int32_t ageStart(const char* countryCode, const char* dateOfBirth);
bool ageIsBusy();
int32_t ageGetError();
int32_t ageGetResult();
/// One step; the facade calls it every tick while its request runs.
void ageUpdate();
