#pragma once

// Record and text queries. The service offers no request for them, so a started query stays busy and gives no result.

#include <cstdint>

/// The answer of a record query.
struct TvRecordResult {
    int32_t number = 0;
    char code[5] = {}; ///< At most 4 characters.
    uint8_t kind = 0;
    bool firstFlag = false;
    bool secondFlag = false;
    int32_t count = 0;
};

void recordQueryInit();
/// 0 while busy.
int32_t recordQueryStart();
bool recordQueryIsBusy();
int32_t recordQueryGetError();
/// Null while no result is valid.
const TvRecordResult* recordQueryGetResult();

void textQueryInit();
int32_t textQueryStart();
bool textQueryIsBusy();
int32_t textQueryGetError();
const char* textQueryGetResult();
