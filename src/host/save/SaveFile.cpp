#include "host/save/SaveFile.h"

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "frontend/Stats.h"
#include "host/save/SimpleVars.h"
#include "peds/player/PlayerInfo.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr size_t kTagSize = 4;
constexpr size_t kBlockAlignment = 4;

struct BlockKind {
    std::string_view tag;
    std::span<const uint8_t> SaveBlocks::*data = nullptr;
};

constexpr BlockKind kBlockKinds[] = {
    {"SIMP", &SaveBlocks::simpleVars}, {"SRPT", &SaveBlocks::script}, {"GRGE", &SaveBlocks::garages},
    {"PLYR", &SaveBlocks::player},     {"STAT", &SaveBlocks::stats},
};

/// Every save ends with the statistics, so a file that is cut between two blocks fails here too.
bool IsComplete(const SaveBlocks& blocks) {
    return blocks.simpleVars.size() <= SimpleVars::kSize &&
           SimpleVars::Read(blocks.simpleVars).version == kSaveVersion &&
           blocks.player.size() >= CPlayerInfo::kSaveBlockSize && blocks.stats.size() >= CStats::kBlockSize;
}

} // namespace

std::optional<std::vector<uint8_t>> JoinSaveBlocks(const SaveBlocks& blocks) {
    ByteWriter file(kMaxSaveFileSize);
    for (const BlockKind& kind : kBlockKinds) {
        const std::span<const uint8_t> data = blocks.*kind.data;
        if (!data.empty()) {
            file.WriteText(kind.tag);
            file.WriteU32(static_cast<uint32_t>(data.size()));
            file.WriteBytes(data);
            file.Align(kBlockAlignment);
        }
    }
    return file.Ok() ? std::optional(file.Take()) : std::nullopt;
}

std::optional<SaveBlocks> SplitSaveBlocks(std::span<const uint8_t> file) {
    SaveBlocks blocks;
    ByteReader reader(file);
    // Each tag is looked for after the last one, which refuses a block that is repeated or out of order.
    for (const BlockKind* kind = std::begin(kBlockKinds); !reader.AtEnd(); ++kind) {
        kind = std::ranges::find(kind, std::end(kBlockKinds), reader.ReadFixedString(kTagSize), &BlockKind::tag);
        if (kind == std::end(kBlockKinds)) {
            return std::nullopt;
        }
        blocks.*kind->data = reader.ReadSpan(reader.ReadU32());
        reader.Align(kBlockAlignment);
    }
    return reader.Ok() && file.size() <= kMaxSaveFileSize && IsComplete(blocks) ? std::optional(blocks) : std::nullopt;
}
