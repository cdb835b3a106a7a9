#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/File.h"

struct mpg123_handle_struct;

/// One MP3 file played through an OpenAL source, decoded into a ring of five buffers that `Service` keeps full.
/// The same class decodes one entry of the comment bank into PCM in one go. Game thread only.
class CMp3Stream {
public:
    static constexpr int32_t kBuffersPerStream = 5;
    static constexpr int32_t kBlocksPerBuffer = 5;
    static constexpr int32_t kReadChunk = 16384;  ///< Bytes read from the file per refill step.
    static constexpr int32_t kFirstFeed = 5120;   ///< Bytes fed before the format is asked.
    static constexpr int32_t kNameCapacity = 128; ///< Characters of the file name, its end included.

    /// One comment-bank entry to decode.
    struct BankEntry {
        IFile* bank = nullptr;
        uint32_t offset = 0;       ///< Bytes from the start of the bank.
        uint32_t size = 0;         ///< Bytes of MP3 data.
        uint8_t* output = nullptr; ///< Receives 16-bit PCM.
        int32_t capacity = 0;      ///< Bytes of `output`.
    };

    /// Opens the file whose name is `name` with its last three characters replaced by "mp3". An empty name, or one
    /// shorter than three characters, opens nothing.
    CMp3Stream(std::string_view name, uint32_t source, const std::array<uint32_t, kBuffersPerStream>& buffers);
    ~CMp3Stream();
    CMp3Stream(const CMp3Stream&) = delete;
    CMp3Stream& operator=(const CMp3Stream&) = delete;

    bool Prepare();
    void Start(int32_t startMs);
    void Service();
    void Close();
    void CloseIfOpen();
    void Pause();
    void Resume();
    bool IsPlaying() const;
    bool IsPaused() const { return paused; }
    bool IsOpen() const { return open; }
    void SetGain(float gain);
    void SetPan(uint8_t value) { pan = value; }
    void SetVolume(uint8_t value) { volume = value; }
    void SetLooping(bool loop) { looping = loop; }
    int32_t GetPositionMs() const;
    int32_t GetDurationMs() const { return durationMs; }

    /// Decodes a whole comment-bank entry; hands back the decoded bytes and the sample rate.
    static bool DecodeBankEntry(const BankEntry& entry, int32_t& outLength, int32_t& outRate);

private:
    CMp3Stream() = default;
    bool MakeDecoder();
    bool FeedFirstData();
    bool ReadFormat();
    bool FillBuffer(uint32_t buffer);
    bool FeedMore(bool& atEnd);
    bool Rewind();
    void DiscardDecoded();
    void RefillProcessed(int32_t count);

    mpg123_handle_struct* decoder = nullptr;
    FilePtr file;
    std::vector<uint8_t> readBuffer;
    char name[kNameCapacity] = {};
    int64_t remaining = 0;   ///< Bytes of the file not yet fed to the decoder.
    int64_t size = 0;        ///< Bytes of the file or the entry.
    int32_t outCapacity = 0; ///< Memory mode: bytes of the output block, then the decoded count.
    long rate = 0;           ///< Hz.
    int32_t bitrate = 0;     ///< kbit/s.
    int32_t channels = 1;    ///< 1 or 2.
    int32_t encoding = 0;    ///< The decoder's output encoding.
    int32_t durationMs = 0;
    int32_t blockSize = 0; ///< Bytes of the decoder's largest output block.
    int32_t blocksPerBuffer = kBlocksPerBuffer;
    bool memoryMode = false;
    uint32_t source = 0;
    std::array<uint32_t, kBuffersPerStream> buffers = {};
    std::vector<uint8_t> pcm;        ///< blockSize x 5 bytes; unused in memory mode.
    uint8_t* memoryOutput = nullptr; ///< Memory mode: the caller's block.
    bool ended = false;              ///< The decoder ran dry and the last buffer was not full.
    bool open = false;
    bool paused = false;
    uint8_t volume = 128;
    uint8_t pan = 64;
    bool looping = false;
};
