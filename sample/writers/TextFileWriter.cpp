/*
 * Builds a text file from a table of missions, the main texts and one named block per mission.
 * Offsets in the table count from the start of the file, so the table's size is worked out before
 * its entries are written.
 */
#include "sample/writers/TextFileWriter.h"

#include "base/ByteWriter.h"
#include "frontend/text/TextString.h"

#include <stdexcept>

namespace sample {
namespace {

void WriteKey(ByteWriter& out, const std::string& key) {
    // A key must leave at least one byte of its field free.
    if (key.size() >= sizeof(TextKey)) {
        throw std::runtime_error("The text key " + key + " is too long");
    }
    out.WriteFixedString(key, sizeof(TextKey));
}

void WriteSection(ByteWriter& out, std::string_view tag, const ByteWriter& body) {
    out.WriteText(tag);
    out.WriteU32(static_cast<uint32_t>(body.Size()));
    out.WriteBytes(body.Bytes());
}

void WriteBlock(ByteWriter& out, const TextBlock& texts) {
    ByteWriter keys;
    ByteWriter data;
    for (const auto& [key, text] : texts) {
        // Taken before the text is added, so it is the byte offset of the text's start; the text
        // then goes in with its terminator.
        keys.WriteU32(static_cast<uint32_t>(data.Size()));
        WriteKey(keys, key);
        data.WriteBytes(text.c_str(), (text.size() + 1) * sizeof(TextChar));
    }
    WriteSection(out, "TKEY", keys);
    WriteSection(out, "TDAT", data);
}

} // namespace

Bytes WriteTextFile(const TextBlock& mainTexts, const std::map<std::string, TextBlock>& missionBlocks) {
    constexpr size_t kSectionHeaderSize = 8;
    const size_t tableEnd = kSectionHeaderSize + missionBlocks.size() * (sizeof(TextKey) + sizeof(uint32_t));

    ByteWriter table;
    ByteWriter blocks;
    WriteBlock(blocks, mainTexts);
    for (const auto& [name, texts] : missionBlocks) {
        WriteKey(table, name);
        // Points at the name ahead of the block, so it must be taken before that name is written.
        // The main texts come first and have no entry.
        table.WriteU32(static_cast<uint32_t>(tableEnd + blocks.Size()));
        WriteKey(blocks, name);
        WriteBlock(blocks, texts);
    }

    ByteWriter file;
    WriteSection(file, "TABL", table);
    file.WriteBytes(blocks.Bytes());
    return file.Take();
}

} // namespace sample
