/*
 * Joins the five blocks of a save into one file, and splits such a file again. Both ways walk
 * kBlockKinds, so that table alone fixes the tags and their order. Splitting checks the layout
 * first and the content after it, and keeps the first fault it meets as text. The blocks it
 * returns point into the caller's bytes, which must outlive them.
 */
#include "host/save/SaveFile.h"

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/StringUtil.h"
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
    // Says which field of SaveBlocks belongs to the tag, so one loop can serve every block.
    std::span<const uint8_t> SaveBlocks::*data = nullptr;
};

constexpr BlockKind kBlockKinds[] = {
    {"SIMP", &SaveBlocks::simpleVars}, {"SRPT", &SaveBlocks::script}, {"GRGE", &SaveBlocks::garages},
    {"PLYR", &SaveBlocks::player},     {"STAT", &SaveBlocks::stats},
};

/// What keeps the blocks from being a whole save of this version; empty when nothing does. Every save ends with the
/// statistics, so a file that is cut between two blocks fails here too.
std::string FindFault(const SaveBlocks& blocks) {
    if (blocks.simpleVars.size() > SimpleVars::kSize) {
        return FormatString("its SIMP block is %zu bytes long, more than %zu", blocks.simpleVars.size(),
                            SimpleVars::kSize);
    }
    // Tested before the sizes below, so a save of another version is reported as that and not as
    // cut short.
    if (const uint32_t version = SimpleVars::Read(blocks.simpleVars).version; version != kSaveVersion) {
        return FormatString("is a save of version %u, and this game reads version %u", version, kSaveVersion);
    }
    if (blocks.player.size() < CPlayerInfo::kSaveBlockSize) {
        return "is cut short: it has no whole PLYR block";
    }
    if (blocks.stats.size() < CStats::kBlockSize) {
        return "is cut short: it has no whole STAT block";
    }
    return {};
}

} // namespace

std::optional<std::vector<uint8_t>> JoinSaveBlocks(const SaveBlocks& blocks) {
    ByteWriter file(kMaxSaveFileSize);
    for (const BlockKind& kind : kBlockKinds) {
        const std::span<const uint8_t> data = blocks.*kind.data;
        if (!data.empty()) {
            file.WriteText(kind.tag);
            // The length leaves out the padding. Ten bytes of data are stored as tag 4, length 4,
            // data 10 and padding 2, twenty in all, with 10 as the length.
            file.WriteU32(static_cast<uint32_t>(data.size()));
            file.WriteBytes(data);
            file.Align(kBlockAlignment);
        }
    }
    return file.Ok() ? std::optional(file.Take()) : std::nullopt;
}

std::optional<SaveBlocks> SplitSaveBlocks(std::span<const uint8_t> file, std::string* fault) {
    std::string found;
    SaveBlocks blocks;
    ByteReader reader(file);
    // Each tag is looked for after the last one, which refuses a block that is repeated or out of order.
    for (const BlockKind* kind = std::begin(kBlockKinds); found.empty() && !reader.AtEnd(); ++kind) {
        const size_t start = reader.Position();
        const std::string tag = reader.ReadFixedString(kTagSize);
        if (!reader.Ok()) {
            found = FormatString("is cut short after byte %zu", start);
            break;
        }
        // The search starts behind the last match. PLYR straight after SIMP is fine and leaves the
        // script and garages empty, but SRPT after PLYR is not found.
        kind = std::ranges::find(kind, std::end(kBlockKinds), tag, &BlockKind::tag);
        if (kind == std::end(kBlockKinds)) {
            found = FormatString("has an unknown or misplaced block %s at byte %zu", QuoteForLog(tag).c_str(), start);
            break;
        }
        // The length comes from the file and is not tested by itself; the one test below covers
        // length, data and padding.
        blocks.*kind->data = reader.ReadSpan(reader.ReadU32());
        reader.Align(kBlockAlignment);
        if (!reader.Ok()) {
            found = FormatString("is cut short in its %s block", tag.c_str());
        }
    }
    if (found.empty() && file.size() > kMaxSaveFileSize) {
        found = FormatString("is %zu bytes long, more than a save can be", file.size());
    }
    if (found.empty()) {
        found = FindFault(blocks);
    }
    // Written on success too, as an empty text, so nothing older stays in the caller's string.
    if (fault != nullptr) {
        *fault = found;
    }
    return found.empty() ? std::optional(blocks) : std::nullopt;
}
