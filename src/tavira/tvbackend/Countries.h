#pragma once

// The country list of the sign-up screen, fetched once per run; later starts in any language end at once.

#include <cstddef>
#include <cstdint>

void countriesInit();
/// One step per tick.
void countriesUpdate();

/// 0 while busy. An empty language asks for the English list.
int32_t countriesStart(const char* language);
bool countriesIsBusy();
/// -2 for a failed reply, otherwise the service's mapped error.
int32_t countriesGetError();
void countriesRewind();
/// The next entry's "Code" and "Name"; 0 after the last entry, or when either is missing or too long.
int32_t countriesNext(char* code, size_t codeSize, char* name, size_t nameSize);
