#pragma once

// What the source files of CResourceStreamer share. Nobody else includes this.

#include "streaming/ImageDirectory.h"
#include "streaming/ResourceStreamer.h"

#include <array>
#include <map>

namespace streamer {

constexpr int kNoChannel = -1;
constexpr int32_t kNoModel = -1;
constexpr int kNumGroupSlots = 16;
constexpr int kNumHeldGroupSlots = 8;
constexpr uint8_t kFullyVisible = 255; ///< A simple model's alpha once it has faded in.
constexpr size_t kUnplacedCapacity = 1000;

enum class ChannelState : uint8_t { Idle = 0, Reading = 1, Failed = 2 };

struct ReadChannel {
    int resource = kNoResource; ///< None as well when it was removed while it was being read.
    RelocBlobPtr buffer;
    ChannelState state = ChannelState::Idle;
    uint32_t sector = 0; ///< The read, kept for a retry.
    uint32_t count = 0;
    int numFailures = 0; ///< Of this read.
};

struct VehicleRing {
    VehicleRing() { models.fill(kNoModel); }
    void Advance() { position = (position + 1) % CResourceStreamer::kVehicleRingSize; }
    int32_t& Current() { return models[position]; }

    std::array<int32_t, CResourceStreamer::kVehicleRingSize> models = {};
    int position = 0;
    int numLoaded = 0;
};

/// The people and gang cars that are held for the player's zone.
struct ZoneModels {
    int pedGroup = -1;
    std::array<bool, kNumGroupSlots> slotUsed = {};
    int rotationCountdown = 0; ///< Runs of the policy until one model makes way for another.
    uint16_t gangPedMask = 0;  ///< One bit for each gang.
    uint16_t gangCarMask = 0;
};

struct State {
    bool initialised = false;
    CResourceTable ownTable;
    CResourceTable* adoptedTable = nullptr; ///< That of a snapshot, which then is the one in use.
    CImageDirectory unplaced{kUnplacedCapacity};
    std::map<int, RelocBlobPtr> images; ///< The blocks in which the models that came as images live.

    std::array<ReadChannel, CResourceStreamer::kNumChannels> channels;
    int failedChannel = kNoChannel; ///< While there is one, all other streaming waits.
    bool bulkLoading = false;
    VehicleRing vehicles;

    ZoneModels zone;
    int demandCountdown = 0;          ///< Runs of the policy until another traffic model may be requested.
    int worldStreamIdleCountdown = 0; ///< Frames until the world stream counts as settled.
    bool levelChangeAnnounced = false;
    int scanColumn = 0; ///< The sector from which the render objects left behind were last cleaned.
    int scanRow = 0;
    bool islandLodsFound = false;
    std::array<int32_t, CResourceStreamer::kNumIslandLods> islandLodBuildings = {}; ///< Pool handles.
};

extern State gState;

/// The resource must be in range.
inline CResourceSlot& SlotOf(int resource) {
    return CResourceStreamer::GetTable().slots[resource];
}

// What a model needs before it can be loaded; `kNoResource` for nothing, and for anything but a model.
int DictionaryOf(int model);
int AnimFileOf(int model);
/// Whether a model that is requested or being read needs this dictionary or animation file.
bool IsNeededByPendingModel(int resource);
/// Whether the file of the resource, or of one that it needs, has been given up on.
bool IsUnusable(int resource);
/// True for a model that is defined and that nothing holds.
bool IsUnreferenced(int model);
bool IsProvidedByWorldStream(int model);

/// For the log.
std::string DescribeResource(int resource);
/// Drops the request for good.
void GiveUp(int resource, const char* reason);

/// Waits for the reads under way, retrying failed ones, and converts what they bring.
void FinishReads();
void RemoveInessentialRequests();

} // namespace streamer
