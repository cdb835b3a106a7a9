/*
 * Builds the game's sound files from synthesised clips and adds them to the bundle. AddAudio makes
 * the raw sample bank with its lookup table, the comment bank with its description, and then the
 * music and news tunes. In both banks an entry records the current size of the bank as its offset
 * before the clip is appended, so that order must hold. Many ids point at the same few clips,
 * which keeps the banks small.
 */
#include "sample/audio/AudioContent.h"

#include <map>
#include <string>

#include "sample/Bundle.h"
#include "sample/audio/Mp3Encoder.h"
#include "sample/audio/Synth.h"

namespace sample {
namespace audio {
namespace {

constexpr int32_t kSampleCount = 5661;
// Comments take the ids from 314 up to and including 314 + 5201 - 1 = 5514. The ranges of fixed
// sounds must stay outside that span, and the next one starts at 5515.
constexpr int32_t kFirstComment = 314;
constexpr int32_t kCommentCount = 5201;
constexpr int32_t kVoiceVariants = 4;
constexpr int32_t kCommentKbps = 32;
// At this rate a tune of 24 seconds takes about 32,000 / 8 x 24 = 96,000 bytes.
constexpr int32_t kMusicKbps = 32;
constexpr float kTuneSeconds = 24.0f;

enum class SoundKind : uint8_t {
    Knock = 0,
    Engine = 1,
    Skid = 2,
    Footstep = 3,
    Siren = 4,
    Gunshot = 5,
    Horn = 6,
    Explosion = 7,
    MenuBeep = 8,
    BoatEngine = 9,
};

// Both ends are inclusive, so a single id has first equal to last.
struct KindRange {
    int32_t first = 0;
    int32_t last = 0;
    SoundKind kind = SoundKind::Knock;
};

/// Which sound each fixed id carries; every other id outside the comments knocks.
constexpr KindRange kKinds[] = {
    {14, 18, SoundKind::BoatEngine},  {43, 46, SoundKind::Horn},         {47, 47, SoundKind::Siren},
    {48, 50, SoundKind::Horn},        {80, 95, SoundKind::Engine},       {139, 143, SoundKind::Footstep},
    {166, 168, SoundKind::Explosion}, {196, 196, SoundKind::Skid},       {216, 216, SoundKind::Gunshot},
    {258, 258, SoundKind::Skid},      {266, 266, SoundKind::Gunshot},    {277, 277, SoundKind::Siren},
    {280, 280, SoundKind::Skid},      {305, 305, SoundKind::Gunshot},    {5515, 5522, SoundKind::MenuBeep},
    {5523, 5567, SoundKind::Engine},  {5633, 5660, SoundKind::Footstep},
};

// The first matching range wins; the table has no overlaps, so its order does not matter. Id 45
// gives Horn, while id 51 lies in no range and gives Knock.
SoundKind KindOf(int32_t id) {
    for (const KindRange& range : kKinds) {
        if (id >= range.first && id <= range.last) {
            return range.kind;
        }
    }
    return SoundKind::Knock;
}

struct Clip {
    Pcm pcm;
    int32_t loopStart = 0; ///< Samples.
};

Clip MakeClip(SoundKind kind) {
    switch (kind) {
    case SoundKind::Engine: {
        // The first period plays once, the rest loops.
        const Pcm pcm = SynthEngine(55.0f, 50);
        // The division must use the same 50 that was passed as the number of periods. At 55 Hz a
        // period rounds to 401 samples, so the clip has 20,050 samples and the loop starts at
        // sample 401.
        return {pcm, static_cast<int32_t>(pcm.size() / 50)};
    }
    case SoundKind::BoatEngine:
        return {SynthEngine(40.0f, 40), 0};
    case SoundKind::Skid:
        return {SynthSkid(), 0};
    case SoundKind::Footstep:
        return {SynthFootstep(0.9f), 0};
    case SoundKind::Siren:
        return {SynthSiren(), 0};
    case SoundKind::Gunshot:
        return {SynthGunshot(1.0f), 0};
    case SoundKind::Horn:
        return {SynthHorn(), 0};
    case SoundKind::Explosion:
        return {SynthExplosion(), 0};
    case SoundKind::MenuBeep:
        return {SynthBeep(990.0f), 0};
    case SoundKind::Knock:
        // Leaves the switch for the shared return below, which also catches a value that matches
        // no case.
        break;
    }
    return {SynthKnock(320.0f), 0};
}

void AppendPcm(Bytes& bank, const Pcm& pcm) {
    for (int16_t value : pcm) {
        // The cast to unsigned keeps the bit pattern and makes the shift below bring in zeros. The
        // low byte goes first: -2 is 0xFFFE and is stored as FE FF.
        const auto bits = static_cast<uint16_t>(value);
        bank.push_back(static_cast<uint8_t>(bits & 0xFF));
        bank.push_back(static_cast<uint8_t>(bits >> 8));
    }
}

void PutU32(Bytes& out, uint32_t value) {
    // Lowest byte first, whatever the byte order of the machine: 22050 is 0x5622 and is stored as
    // 22 56 00 00.
    for (int32_t shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<uint8_t>(value >> shift));
    }
}

/// Every id of a kind shares one clip in the raw bank.
void AddSampleBanks(Bundle& bundle) {
    Bytes raw;
    std::map<SoundKind, SampleEntry> placed;
    std::vector<SampleEntry> entries(kSampleCount);
    for (int32_t id = 0; id < kSampleCount; ++id) {
        if (id >= kFirstComment && id < kFirstComment + kCommentCount) {
            // The entry keeps its defaults, with offset and length 0, but it still takes its place
            // in the table, because a row is found by its id.
            continue; // Comments keep only their frequency here.
        }
        const SoundKind kind = KindOf(id);
        auto found = placed.find(kind);
        // A clip is made only when its kind first turns up. Id 0 knocks, so the knock lies at
        // offset 0 with 3,675 samples or 7,350 bytes. Id 14 is the first boat engine and starts at
        // 7,350.
        if (found == placed.end()) {
            const Clip clip = MakeClip(kind);
            SampleEntry entry;
            entry.offset = static_cast<uint32_t>(raw.size());
            // Length counts bytes, two to a sample, while loopStart counts samples.
            entry.length = static_cast<uint32_t>(clip.pcm.size() * 2);
            entry.loopStart = clip.loopStart;
            AppendPcm(raw, clip.pcm);
            found = placed.emplace(kind, entry).first;
        }
        entries[static_cast<size_t>(id)] = found->second;
    }
    bundle.AddFile("AUDIO/NonPedBankLUT.dat", WriteSampleTable(entries));
    bundle.AddFile("AUDIO/NonPedBank.RAW", std::move(raw));
}

void AddCommentBank(Bundle& bundle) {
    Bytes bank;
    std::vector<std::pair<uint32_t, uint32_t>> clips;
    for (int32_t variant = 0; variant < kVoiceVariants; ++variant) {
        // Each variant is a complete MP3 stream of its own, so a comment can be played from its
        // offset and size alone.
        const Bytes mp3 = EncodeMp3(SynthVoice(variant), kRate, kCommentKbps);
        clips.emplace_back(static_cast<uint32_t>(bank.size()), static_cast<uint32_t>(mp3.size()));
        bank.insert(bank.end(), mp3.begin(), mp3.end());
    }
    std::vector<std::pair<uint32_t, uint32_t>> records;
    for (int32_t i = 0; i < kCommentCount; ++i) {
        // Comments take the voices in turn, so comment 5 gets clip 1. Records may repeat the same
        // offset and size, since nothing is copied.
        records.push_back(clips[static_cast<size_t>(i % kVoiceVariants)]);
    }
    bundle.AddLooseFile("AUDIO/PedComments.bnk", std::move(bank));
    bundle.AddFile("AUDIO/PedComments.dsc", WriteCommentDescription(records));
}

void AddTune(Bundle& bundle, const std::string& path, int32_t style) {
    bundle.AddLooseFile(path, EncodeMp3(SynthTune(style, kTuneSeconds), kRate, kMusicKbps));
}

void AddMusic(Bundle& bundle) {
    for (int32_t station = 0; station < 10; ++station) {
        // The name holds a fixed zero and one digit, so this pattern only suits stations 0 to 9.
        AddTune(bundle, "AUDIO/MUSIC/RADIO0" + std::to_string(station) + ".mp3", station);
    }
    const char* const kAmbient[] = {"CITY", "WATER", "SAWMILL", "POLICE", "TAXI", "FINALE", "MISCOM2"};
    // Styles continue where the stations stop: 10 to 16 for the named tracks and 17 to 30 for news
    // A to N. Adding a track before the news changes the tune of each bulletin.
    int32_t style = 10;
    for (const char* name : kAmbient) {
        AddTune(bundle, std::string("AUDIO/MUSIC/") + name + ".mp3", style++);
    }
    for (char letter = 'A'; letter <= 'N'; ++letter) {
        AddTune(bundle, std::string("AUDIO/NEWS/NEWS_") + letter + ".mp3", style++);
    }
}

} // namespace

// The order of the four fields is the file format, so it must not follow a reordering of the
// struct.
Bytes WriteSampleTable(const std::vector<SampleEntry>& entries) {
    Bytes out;
    for (const SampleEntry& entry : entries) {
        PutU32(out, entry.offset);
        PutU32(out, entry.length);
        PutU32(out, entry.frequency);
        PutU32(out, static_cast<uint32_t>(entry.loopStart));
    }
    return out;
}

Bytes WriteCommentDescription(const std::vector<std::pair<uint32_t, uint32_t>>& records) {
    Bytes out;
    for (const auto& [offset, size] : records) {
        PutU32(out, offset);
        PutU32(out, size);
    }
    return out;
}

} // namespace audio

void AddAudio(Bundle& bundle) {
    audio::AddSampleBanks(bundle);
    audio::AddCommentBank(bundle);
    audio::AddMusic(bundle);
}

} // namespace sample
