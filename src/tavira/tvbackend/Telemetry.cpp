/*
 * Collects named measurements as JSON text and posts them in compressed batches, one step of a
 * three-state cycle per update. Entries gather in a buffer until a batch is due, the batch is
 * moved aside and posted, and the reply sets the pace and level of the next round before
 * collecting resumes. New entries can still be added while a batch is in flight, because buffer
 * and batch are separate. All state sits in one heap record that exists from the init call until
 * the service switches telemetry off; without it the other calls do nothing.
 */
#include "tavira/tvbackend/Telemetry.h"

#include "tavira/tvbackend/Account.h"
#include "tavira/tvbackend/BackEnd.h"
#include "tavira/tvbackend/Http.h"
#include "tavira/tvbackend/Util.h"

#include <zlib.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

enum TelemetryState : int32_t { kTelemetryCollecting = 0, kTelemetrySend = 1, kTelemetryWaiting = 2 };

constexpr int32_t kFirstSecsUntilNextWrite = 3;
constexpr int32_t kFirstLogLevel = 2;
constexpr size_t kInfoTextMax = 63;
constexpr int32_t kFirstScreenWidth = 1024;
constexpr int32_t kFirstScreenHeight = 768;
constexpr int32_t kStatusOk = 200;
constexpr int32_t kStatusSuccess = 1;
/// Raw deflate. A window of 2^8 is refused by the library's encoder; 2^9 is read by any raw inflater.
constexpr int kRawWindowBits = -9;
constexpr int kMemoryLevel = 8;

// `buffer` takes new entries in every state, while `batch` stays filled from TakeBatch until
// Receive clears it.
struct TelemetryRecord {
    int64_t firstEntryTime = 0; ///< Wall-clock seconds of the buffer's first entry; 0 while empty.
    int64_t batchTime = 0;      ///< `firstEntryTime` of the batch in flight.
    int64_t nextWriteTime = 0;  ///< After a send; 0 when not set.
    std::string buffer;         ///< Entries, each starting with a comma.
    std::string batch;
    int32_t state = kTelemetryCollecting;
    int32_t secsUntilNextWrite = kFirstSecsUntilNextWrite;
    int32_t logLevel = kFirstLogLevel;
    char language[kInfoTextMax + 1] = "en-gb";
    char version[kInfoTextMax + 1] = "1.0";
    int32_t screenWidth = kFirstScreenWidth;
    int32_t screenHeight = kFirstScreenHeight;
};

TelemetryRecord* gTelemetry = nullptr;
// Outlives the record, so that a later telemetryInit does not start telemetry again.
bool gSwitchedOff = false;

bool BatchDue(int64_t now) {
    const TelemetryRecord& t = *gTelemetry;
    if (t.buffer.empty() || !t.batch.empty()) {
        return false;
    }
    // Both limits are strict: a first entry at second 100 with an interval of 3 is due from 104.
    // The send limit is not reset once passed, so after a reply at 100 with an interval of 60, a
    // first entry at 170 is due on the next check instead of at 231.
    return t.firstEntryTime + t.secsUntilNextWrite < now || (t.nextWriteTime != 0 && t.nextWriteTime < now);
}

void TakeBatch() {
    TelemetryRecord& t = *gTelemetry;
    t.batch = std::move(t.buffer);
    // A moved-from string has unspecified content, so it is emptied explicitly before new entries
    // are appended.
    t.buffer.clear();
    t.batchTime = t.firstEntryTime;
    t.firstEntryTime = 0;
    t.state = kTelemetrySend;
}

std::string BatchText() {
    const TelemetryRecord& t = *gTelemetry;
    char game[2 * kInfoTextMax + 96] = {};
    // The version goes in without quotes, as a JSON number such as 1.0, while the language is
    // quoted. The array holds two full texts of 63 characters plus the keys and both integers, so
    // nothing is cut.
    std::snprintf(game, sizeof(game), "\"lang\":\"%s\",\"version\":%s,\"screenw\":%d,\"screenh\":%d", t.language,
                  t.version, t.screenWidth, t.screenHeight);
    char head[sizeof(game) + 96] = {};
    std::snprintf(head, sizeof(head), "[{\"t\":%lld,\"bt\":%lld,\"v\":1,\"game\":{%s}}",
                  static_cast<long long>(tvTimeNow()), static_cast<long long>(t.batchTime), game);
    // Each entry brings its own leading comma, so the batch joins straight on to the head object:
    // [{head},{entry},{entry}].
    return std::string(head) + t.batch + "]";
}

bool Compress(const std::string& text, std::vector<uint8_t>& out) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kRawWindowBits, kMemoryLevel, Z_DEFAULT_STRATEGY) !=
        Z_OK) {
        return false;
    }
    // The bound depends on the stream's settings, so it is asked for after initialisation. It
    // leaves room for the whole output in one Z_FINISH pass.
    out.resize(deflateBound(&stream, static_cast<uLong>(text.size())));
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    int result = Z_OK;
    while (result == Z_OK) {
        result = deflate(&stream, Z_FINISH);
    }
    out.resize(stream.total_out);
    // Runs on failure too, to free the encoder's memory; the output size has been taken from the
    // stream before this.
    deflateEnd(&stream);
    return result == Z_STREAM_END;
}

// Moves on to waiting only when the post was started. Without a ticket, on a compression failure
// or when httpStartPost gives 0, the state stays at sending and the next tick tries again with the
// same batch and a fresh "t".
void Send() {
    bool failed = false;
    const TvTicket* ticket = accountGetTicket(&failed);
    if (ticket == nullptr) {
        return;
    }
    std::vector<uint8_t> compressed;
    if (!Compress(BatchText(), compressed)) {
        return;
    }
    std::string prefix = "ticket=";
    tvUrlEncode(prefix, ticket->fields[kTvTicketText] != nullptr ? ticket->fields[kTvTicketText] : "");
    prefix += "&data=";
    // The compressed bytes follow as they are, so the length is given.
    std::vector<uint8_t> body(prefix.begin(), prefix.end());
    body.insert(body.end(), compressed.begin(), compressed.end());
    const std::string url = tvBuildServiceUrl("telemetry.asmx", "SubmitCompressed", true);
    if (httpStartPost(url.c_str(), body.data(), nullptr, static_cast<int32_t>(body.size()), kTvHttpSlotBackEnd, true) !=
        0) {
        gTelemetry->state = kTelemetryWaiting;
    }
}

// Deletes the record, so a caller must not touch gTelemetry afterwards; Receive returns straight
// away for this reason.
void SwitchOff() {
    delete gTelemetry;
    gTelemetry = nullptr;
    gSwitchedOff = true;
}

void Receive() {
    int32_t length = 0;
    int32_t status = 0;
    const char* reply = httpGetResult(kTvHttpSlotBackEnd, &length, &status);
    if (reply == nullptr) {
        return;
    }
    // On any other status the old interval and level stay in force. In a successful reply a
    // missing SecsUntilNextWrite reads as -1, which switches telemetry off below.
    if (status == kStatusOk && tvXmlElementInt(reply, "Status") == kStatusSuccess) {
        gTelemetry->secsUntilNextWrite = tvXmlElementInt(reply, "SecsUntilNextWrite");
        gTelemetry->logLevel = tvXmlElementInt(reply, "LogLevel");
    }
    // Released on every outcome: a held slot would stall every other module.
    httpRelease(kTvHttpSlotBackEnd);
    if (gTelemetry->secsUntilNextWrite <= 0) {
        SwitchOff();
        return;
    }
    tvLog("Telemetry: Cleaning up.");
    // The batch is dropped whether or not the service accepted it; a refused batch is not sent
    // again.
    gTelemetry->batch.clear();
    gTelemetry->nextWriteTime = tvTimeNow() + gTelemetry->secsUntilNextWrite;
    gTelemetry->state = kTelemetryCollecting;
}

} // namespace

void telemetryInit() {
    if (gTelemetry == nullptr && !gSwitchedOff) {
        gTelemetry = new TelemetryRecord{};
    }
}

void telemetryUpdate() {
    if (gTelemetry == nullptr) {
        return;
    }
    switch (gTelemetry->state) {
    case kTelemetryCollecting:
        // Taking and sending happen on separate ticks, since each update runs just one state.
        if (BatchDue(tvTimeNow())) {
            TakeBatch();
        }
        break;
    case kTelemetrySend:
        Send();
        break;
    case kTelemetryWaiting:
        Receive();
        break;
    default:
        break;
    }
}

void telemetrySetInfo(const char* version, const char* language, int32_t screenWidth, int32_t screenHeight) {
    if (gTelemetry == nullptr) {
        return;
    }
    // Texts longer than 63 characters are cut, and a null text is stored as empty.
    std::snprintf(gTelemetry->version, sizeof(gTelemetry->version), "%s", version != nullptr ? version : "");
    std::snprintf(gTelemetry->language, sizeof(gTelemetry->language), "%s", language != nullptr ? language : "");
    gTelemetry->screenWidth = screenWidth;
    gTelemetry->screenHeight = screenHeight;
}

void telemetryAdd(const char* name, const char* value, int32_t level) {
    if (name == nullptr || value == nullptr || gTelemetry == nullptr || level > gTelemetry->logLevel) {
        return;
    }
    if (gTelemetry->buffer.empty()) {
        gTelemetry->firstEntryTime = tvTimeNow();
    }
    // Entry times are seconds since the buffer's first entry, which itself gets 0; that entry's
    // wall-clock time travels as "bt" in the head. A first entry at 100 and another at 102 give
    // "t":0 and "t":2.
    const long long since = static_cast<long long>(tvTimeNow() - gTelemetry->firstEntryTime);
    gTelemetry->buffer +=
        std::string(",{\"m\":\"") + name + "\",\"t\":" + std::to_string(since) + ",\"v\":" + value + "}";
}
