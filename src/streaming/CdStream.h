#pragma once

// Reads runs of sectors from the first image archive on a thread of its own, in the order in which they were asked
// for. Each channel holds one read at a time. One game thread at a time may use the service.

#include <cstdint>
#include <string_view>

constexpr int32_t kCdStreamChannelCount = 6; ///< What the game starts the service with.
constexpr int32_t kMaxCdImages = 3;

enum class CdStreamStatus : uint8_t {
    Ok = 0, ///< The last read succeeded, or there is nothing to report.
    Queued = 250,
    Failed = 254, ///< Not all of the sectors arrived.
    Reading = 255,
};

/// Starts the service afresh, without images.
void CdStream_Init(int32_t channelCount);
/// Finishes the queued reads, joins the thread and closes the images.
void CdStream_Shutdown();

/// Logs and returns false when the archive does not open or the table is full.
bool CdStream_AddImage(std::string_view path);
int32_t CdStream_GetImageCount();
/// Null when there is no such image.
const char* CdStream_GetImageName(int32_t index);
/// Bytes; -1 when there is no such image.
int64_t CdStream_GetImageSize(int32_t index);

/// Queues a read into a buffer that holds `count` sectors and outlives the read. False when the channel is busy or
/// does not exist.
bool CdStream_Read(int32_t channel, void* buffer, uint32_t sector, uint32_t count);
/// Reports a failure once only.
CdStreamStatus CdStream_GetStatus(int32_t channel);
/// Waits for the channel's read. Gives `Ok` or `Failed`, and leaves a failure to be reported.
CdStreamStatus CdStream_Sync(int32_t channel);
/// Waits for the reads of all channels.
void CdStream_WaitUntilIdle();

/// The sector behind the read that was last asked for, even if it was refused: where the read head is taken to be.
uint32_t CdStream_GetLastReadEnd();
