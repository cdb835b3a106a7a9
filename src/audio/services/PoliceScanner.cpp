/*
 * Keeps the police radio's spoken reports as a ring of sample ids and plays them one at a time on
 * the manager's scanner channel. BuildLocationSentence adds a whole sentence at the write end and
 * sets sentenceReady; Service, meant to run once per frame, speaks the id at the read end and
 * removes it when its time is up. Crimes take a separate path: ReportCrime files them in slots,
 * held back by a gate per crime type that counts in the manager's frames. InitZoneTable must run
 * before a location can be matched to a recorded name.
 */
#include <algorithm>
#include <array>
#include <cstring>

#include "audio/device/SampleManager.h"
#include "audio/manager/AudioManager.h"
#include "audio/music/MusicManager.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "world/ZoneTable.h"

namespace {

using Scanner = CPoliceScanner;

// Closes a sentence in the queue and doubles as ZoneSample's answer for a zone without a recorded
// name. Service removes it without speaking it.
constexpr int32_t kSentenceEnd = 5662;
constexpr uint32_t kRepeatGateFrames = 500;
// A sentence takes at most nine ids, so one begun with 50 waiting leaves no more than 59 in the
// queue.
constexpr uint8_t kFullQueueForNewSentence = 51; ///< A location is told only while fewer ids wait.
constexpr int32_t kMaxZoneIndex = 35;
constexpr int32_t kFirstCommentSample = 314; ///< Words from here on live in the comment bank.
constexpr uint8_t kWordBank = 0;
constexpr uint8_t kCommentBank = 2;
constexpr uint8_t kWordVolume = 100;
constexpr int32_t kWordLoadFrames = 30; ///< A word that does not decode in this time is skipped.
constexpr int32_t kWordMaxFrames = 300; ///< No word plays longer; a channel that never ends is given up.
constexpr float kUnattenuated = 100000.0f;

// The words of a location report.
namespace Word {
constexpr int32_t kAttention = 248;
constexpr int32_t kAllUnits = 250;
constexpr int32_t kSuspect = 246;
constexpr int32_t kLastSeen = 204;
constexpr int32_t kNorth = 229;
constexpr int32_t kSouth = 283;
constexpr int32_t kEast = 163;
constexpr int32_t kWest = 310;
constexpr int32_t kCentral = 96;
} // namespace Word

// The static between stations.
constexpr int32_t kStaticSample = 243;
constexpr int32_t kStaticPriority = 10;
constexpr int32_t kStaticReleaseFrames = 3;

struct ZoneWord {
    const char* name = nullptr; ///< The map zone's name, at most eight characters.
    int32_t sample = 0;
};

/// The districts the dispatcher can name, and the recorded name of each.
constexpr std::array<ZoneWord, 14> PoliceScannerZones = {{
    {"QUAYS", 3915},
    {"DOCKS", 3918},
    {"MARKET", 3921},
    {"GARDENS", 3924},
    {"EXCHNGE", 3927},
    {"ROPEWLK", 3930},
    {"HILL", 3933},
    {"HARBOUR", 3936},
    {"LIGHTHS", 3939},
    {"FERRYPT", 3942},
    {"SAWMILL", 3945},
    {"OLDTOWN", 3948},
    {"STATION", 3951},
    {"BEACH", 3954},
}};

// Packs a name into eight bytes so that zones compare as one integer. strncpy fills the rest with
// zeros: "HILL" becomes four letters and four zero bytes, while a name of eight letters fills the
// key with no terminator.
uint64_t ZoneKey(const char* name) {
    char bytes[8] = {};
    std::strncpy(bytes, name, sizeof(bytes));
    uint64_t key = 0;
    std::memcpy(&key, bytes, sizeof(key));
    return key;
}

bool IsScriptedMusic() {
    return CMusicManager::GetCurrentMode() == MusicMode::Scripted;
}

// Drops the id without notice when the ring is full, so callers check for room first if a sentence
// must stay whole.
void Append(Scanner& scanner, int32_t sample) {
    if (scanner.queueCount >= Scanner::kQueueSize) {
        return;
    }
    scanner.queue[scanner.writeIndex] = sample;
    scanner.writeIndex = static_cast<uint8_t>((scanner.writeIndex + 1) % Scanner::kQueueSize);
    ++scanner.queueCount;
}

// Builds the key the same way as ZoneKey, but copies the bytes after the terminator too, so a
// short zone name matches only if it is padded with zeros.
int32_t ZoneSample(const Scanner& scanner, const CZone& zone) {
    char name[8] = {};
    std::memcpy(name, zone.name.data(), std::min(sizeof(name), zone.name.size()));
    uint64_t key = 0;
    std::memcpy(&key, name, sizeof(key));
    for (const Scanner::Zone& slot : scanner.zones) {
        if (slot.key != 0 && slot.key == key) {
            return slot.sample;
        }
    }
    return kSentenceEnd;
}

// Splits each axis at a quarter of its size either side of the centre. In a zone from 0 to 400 on
// both axes, y above 300 is north and x below 100 is west, so (50, 310) gives north, then west.
// The middle half of an axis adds no word, and only a point in the middle of both is called
// central.
void AppendDirection(Scanner& scanner, const CZone& zone, float x, float y) {
    const float cx = (zone.min.x + zone.max.x) * 0.5f;
    const float cy = (zone.min.y + zone.max.y) * 0.5f;
    const float w = zone.max.x - zone.min.x;
    const float h = zone.max.y - zone.min.y;
    bool northOrSouth = false;
    if (y > cy + h / 4.0f) {
        Append(scanner, Word::kNorth);
        northOrSouth = true;
    } else if (y < cy - h / 4.0f) {
        Append(scanner, Word::kSouth);
        northOrSouth = true;
    }
    if (x > cx + w / 4.0f) {
        Append(scanner, Word::kEast);
    } else if (x < cx - w / 4.0f) {
        Append(scanner, Word::kWest);
    } else if (!northOrSouth) {
        Append(scanner, Word::kCentral);
    }
}

// Does not test for an empty queue; the caller must know that queueCount is above zero.
int32_t TakeWord(Scanner& scanner) {
    const int32_t sample = scanner.queue[scanner.readIndex];
    scanner.readIndex = static_cast<uint8_t>((scanner.readIndex + 1) % Scanner::kQueueSize);
    --scanner.queueCount;
    return sample;
}

constexpr int32_t kFramesPerSecond = 30;
constexpr int32_t kBytesPerFrameOfSample = 2; ///< 16-bit mono.

/// How many frames a word lasts, from its length and rate.
int32_t WordLength(int32_t sample) {
    // A rate of 0 is raised to 1 to keep the division valid. For example, 44100 bytes at 22050 Hz
    // are 22050 samples, or 30 frames, and the extra frame for the rounded-off part makes 31.
    const uint32_t hz = std::max<uint32_t>(CSampleManager::GetSampleFrequency(sample), 1);
    const uint64_t frames =
        uint64_t{CSampleManager::GetSampleLength(sample)} / kBytesPerFrameOfSample * kFramesPerSecond / hz;
    return static_cast<int32_t>(std::min<uint64_t>(frames + 1, kWordMaxFrames));
}

// False means that the word could not start yet; Service keeps it at the head of the queue and
// tries again on its next call.
bool StartWord(int32_t sample) {
    // West, 310, still comes from the word bank, while a district name such as 3915 has to be
    // loaded as a comment first.
    const bool fromComments = sample >= kFirstCommentSample;
    if (fromComments && !CSampleManager::IsPedCommentLoaded(sample)) {
        CSampleManager::LoadPedCommentAnyTime(sample);
        return false;
    }
    const int32_t channel = CAudioManager::kScannerChannel;
    if (!CSampleManager::InitialiseChannel(channel, sample, fromComments ? kCommentBank : kWordBank)) {
        return false;
    }
    CSampleManager::SetChannelFrequency(channel, CSampleManager::GetSampleFrequency(sample));
    CSampleManager::SetChannelVolume(channel, kWordVolume);
    CSampleManager::SetChannelLoopCount(channel, 1);
    CSampleManager::SetChannelPosition(channel, 0.0f, 0.0f, 0.0f);
    CSampleManager::SetChannelDistances(channel, kUnattenuated, kUnattenuated / 4.0f);
    CSampleManager::StartChannel(channel);
    return true;
}

} // namespace

void CPoliceScanner::InitZoneTable() {
    zones.fill(Scanner::Zone{});
    for (size_t i = 0; i < PoliceScannerZones.size(); ++i) {
        zones[i] = {ZoneKey(PoliceScannerZones[i].name), PoliceScannerZones[i].sample};
    }
}

void CPoliceScanner::Reset() {
    queueCount = 0;
    writeIndex = 0;
    readIndex = 0;
    sentenceReady = false;
    speaking = false;
    for (Scanner::Report& report : reports) {
        report.type = 0;
    }
    // ReportCrime refuses a type only while the counter is below its gate, so this opens every
    // gate at once.
    gate.fill(manager->frameCounter);
    wordFrames = 0;
}

void CPoliceScanner::Stop() {
    if (!manager->initialised) {
        return;
    }
    // The channel is silenced before Reset clears speaking, since Service stops it only while that
    // flag is set.
    if (CSampleManager::IsChannelPlaying(CAudioManager::kScannerChannel)) {
        CSampleManager::StopChannel(CAudioManager::kScannerChannel);
    }
    Reset();
}

// Files a crime for a wanted player. A type accepted at frame 1000 is refused until frame 1500;
// type 0 marks a free slot and is never a valid crime.
void CPoliceScanner::ReportCrime(int32_t type, const CVector& position) {
    const CPlayerPed* player = GetCurrentPlayerPed();
    // The order matters: the player is tested before its wanted level is read, and the type's
    // range before it indexes the gate.
    if (!manager->initialised || IsScriptedMusic() || player == nullptr || player->wanted.level <= 0 || type <= 0 ||
        type >= Scanner::kCrimeTypes || manager->frameCounter < gate[static_cast<size_t>(type)]) {
        return;
    }
    for (Scanner::Report& report : reports) {
        if (report.type == type) {
            // A repeat that passes the gate while its type still holds a slot only refreshes that
            // slot and leaves the gate as it is.
            report.position = position;
            report.age = 0;
            return;
        }
    }
    // A new report closes its type's gate even when every slot is taken and it is dropped.
    gate[static_cast<size_t>(type)] = manager->frameCounter + kRepeatGateFrames;
    for (int32_t slot = Scanner::kReports - 1; slot >= 0; --slot) {
        Scanner::Report& report = reports[static_cast<size_t>(slot)];
        if (report.type == 0) {
            report = {type, position, 0};
            return;
        }
    }
}

void CPoliceScanner::BuildLocationSentence(float x, float y, float z) {
    if (!manager->initialised || IsScriptedMusic() ||
        (queueCount >= kFullQueueForNewSentence && queueCount <= Scanner::kQueueSize)) {
        return;
    }
    const int32_t position = CZoneTable::FindListedZoneAt({x, y, z});
    const CZone* zone = position >= 0 && position <= kMaxZoneIndex ? CZoneTable::GetListedZone(position) : nullptr;
    if (zone == nullptr) {
        return;
    }
    // Looked up before anything is queued, so that a district without a name leaves no half
    // sentence behind.
    const int32_t zoneSample = ZoneSample(*this, *zone);
    if (zoneSample == kSentenceEnd) {
        return;
    }
    // A point in the north east of HILL queues 248, 250, 246, 204, 229, 163, 3933, 248 and the end
    // mark.
    for (const int32_t word : {Word::kAttention, Word::kAllUnits, Word::kSuspect, Word::kLastSeen}) {
        Append(*this, word);
    }
    AppendDirection(*this, *zone, x, y);
    Append(*this, zoneSample);
    Append(*this, Word::kAttention);
    Append(*this, kSentenceEnd);
    sentenceReady = true;
}

// Fills in the manager's shared request in place, so nothing else may use that request until
// AddRequest has taken it.
void CPoliceScanner::PlayStatic() {
    manager->request.entityIndex = manager->policeRadioEntity;
    manager->request.counter = 0;
    manager->request.sampleId = kStaticSample;
    manager->request.bank = 0;
    manager->request.is2D = true;
    manager->request.priority = kStaticPriority;
    manager->request.loopCount = 0;
    manager->request.restart = false;
    manager->request.pan = CSoundRequest::kCentrePan;
    manager->request.releaseFrames = kStaticReleaseFrames;
    manager->request.reflect = false;
    manager->AddRequest();
}

// Speaks the queued sentences word by word on the scanner channel, so that the queue drains as it fills.
void CPoliceScanner::Service() {
    // While muted, the word's frame count stands still and the queue is kept.
    if (manager->muted || !sentenceReady) {
        return;
    }
    if (speaking) {
        // The end of a word is judged by counted calls, not by asking the channel.
        if (++wordFrames < wordLength) {
            return;
        }
        CSampleManager::StopChannel(CAudioManager::kScannerChannel);
        speaking = false;
        // The word stayed at the head while it played, so it is removed only here; the next one
        // can start in this same call.
        TakeWord(*this);
        wordFrames = 0;
    }
    while (queueCount > 0 && queue[readIndex] == kSentenceEnd) {
        TakeWord(*this);
    }
    if (queueCount == 0) {
        sentenceReady = false;
        return;
    }
    const int32_t word = queue[readIndex];
    if (StartWord(word)) {
        speaking = true;
        wordFrames = 0;
        wordLength = WordLength(word);
    } else if (++wordFrames >= kWordLoadFrames) {
        TakeWord(*this);
        wordFrames = 0;
    }
}
