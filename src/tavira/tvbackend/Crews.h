#pragma once

// The player's crews. The service offers no request for them, so a started request stays busy and the list empty.

#include <cstdint>

/// One crew of the list; the first is the active crew.
struct TvCrew {
    char tag[9] = {}; ///< At most 8 characters.
    int32_t id = 0;
};

void crewsInit();

// Each answers 0 while busy.
int32_t crewsStart();
int32_t crewsFindByName(const char* name);
/// Clears the four result flags.
int32_t crewsQueryTag(const char* tag);
int32_t crewsTagRequest13(const char* tag);
int32_t crewsTagRequest16(const char* tag);
/// Without a crew the error is -1; the active crew's id changes nothing. 1 unless busy.
int32_t crewsSetActive(int32_t crewId);

/// -1 without crews.
int32_t crewsGetActiveId();
/// Eight spaces without crews.
const char* crewsGetActiveTag();
void crewsRewind();
/// Copies the next crew; 0 at the end.
int32_t crewsNext(TvCrew* crew);
bool crewsIsBusy();
int32_t crewsGetError();
/// One of the four result flags of a tag query (0 to 3).
bool crewsGetQueryFlag(int32_t index);
