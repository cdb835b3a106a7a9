#include "tavira/tvbackend/Queries.h"

#include "tavira/tvbackend/BackEnd.h"

#include <string>

namespace {

enum QueryState : int32_t { kQueryIdle = 0, kQueryStarted = 1 };

struct RecordQueryRecord {
    int32_t state = kQueryIdle;
    int32_t error = kTvOk;
    bool resultValid = false;
    TvRecordResult result;
};

struct TextQueryRecord {
    int32_t state = kQueryIdle;
    int32_t error = kTvOk;
    bool resultValid = false;
    std::string result;
};

RecordQueryRecord* gRecordQuery = nullptr;
TextQueryRecord* gTextQuery = nullptr;

template <typename Record>
int32_t Start(Record* record) {
    if (record == nullptr || record->state != kQueryIdle) {
        return 0;
    }
    record->state = kQueryStarted;
    return 1;
}

} // namespace

void recordQueryInit() {
    if (gRecordQuery == nullptr) {
        gRecordQuery = new RecordQueryRecord{};
    }
}

int32_t recordQueryStart() {
    return Start(gRecordQuery);
}

bool recordQueryIsBusy() {
    return gRecordQuery != nullptr && gRecordQuery->state != kQueryIdle;
}

int32_t recordQueryGetError() {
    return gRecordQuery != nullptr ? gRecordQuery->error : kTvOk;
}

const TvRecordResult* recordQueryGetResult() {
    return gRecordQuery != nullptr && gRecordQuery->resultValid ? &gRecordQuery->result : nullptr;
}

void textQueryInit() {
    if (gTextQuery == nullptr) {
        gTextQuery = new TextQueryRecord{};
    }
}

int32_t textQueryStart() {
    return Start(gTextQuery);
}

bool textQueryIsBusy() {
    return gTextQuery != nullptr && gTextQuery->state != kQueryIdle;
}

int32_t textQueryGetError() {
    return gTextQuery != nullptr ? gTextQuery->error : kTvOk;
}

const char* textQueryGetResult() {
    return gTextQuery != nullptr && gTextQuery->resultValid ? gTextQuery->result.c_str() : nullptr;
}
