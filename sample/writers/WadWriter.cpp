/*
 * Collects files under the hash of their normalised path and lays them out as one archive: header,
 * entry table, names, then data. The map keeps entries sorted by hash, and all three passes in
 * Build walk it in that same order. Build leaves the writer unchanged, so it can be called again.
 */
#include "sample/writers/WadWriter.h"

#include "base/ByteWriter.h"
#include "base/Hash.h"
#include "platform/Paths.h"

#include <stdexcept>

namespace sample {
namespace {

void WriteHeader(ByteWriter& out) {
    out.WriteU32(kWadCode);
    out.WriteU32(0);
    out.WriteU32(kWadVersion);
    out.Align(kWadSectorSize);
    out.WriteU32(0); // No pairs.
}

void WriteEntry(ByteWriter& out, const WadEntry& entry) {
    out.WriteU32(entry.pathHash);
    out.WriteZeros(2 * sizeof(uint32_t));
    out.WriteU32(entry.checksum);
    out.WriteU64(entry.offset);
    out.WriteU64(entry.size);
    out.WriteZeros(2 * sizeof(uint64_t));
}

uint32_t Checksum(const Bytes& data) {
    return Crc32_Update(0, data.data(), data.size()) ^ kWadIntegrityConstant;
}

} // namespace

void WadWriter::Add(std::string_view path, Bytes data) {
    const std::string normalised = Platform::NormalisePath(path);
    // On a clash emplace leaves the first entry in place, which is how the message can name both
    // paths.
    const auto [entry, isNew] = entries.emplace(WadPathHash(normalised), Entry{normalised, std::move(data)});
    if (!isNew) {
        throw std::invalid_argument(normalised + ": the archive already holds " + entry->second.path);
    }
}

Bytes WadWriter::Build(WadEncoding encoding) const {
    // The game finds entries by hash alone; the names are for people who look into the archive.
    ByteWriter names;
    for (const auto& [hash, entry] : entries) {
        names.WriteCString(entry.path);
    }

    ByteWriter out;
    WriteHeader(out);
    out.WriteU32(static_cast<uint32_t>(entries.size()));
    // Data starts after what is already written, the whole table, the four-byte name length and
    // the names. The offsets hold only while the writes below keep these sizes and this order.
    uint64_t offset = out.Size() + entries.size() * kWadEntrySize + sizeof(uint32_t) + names.Size();
    for (const auto& [hash, entry] : entries) {
        WriteEntry(out, {hash, Checksum(entry.data), offset, entry.data.size()});
        offset += entry.data.size();
    }
    out.WriteU32(static_cast<uint32_t>(names.Size()));
    out.WriteBytes(names.Bytes());
    for (const auto& [hash, entry] : entries) {
        out.WriteBytes(entry.data);
    }

    Bytes archive = out.Take();
    // Scrambling comes last, so checksums and offsets describe the plain bytes.
    if (encoding == WadEncoding::Scrambled) {
        WadScramble(archive, 0);
    }
    return archive;
}

} // namespace sample
