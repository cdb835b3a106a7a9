/*
 * Builds the level file as text, one line per path with its command in front; an empty list adds
 * no line, and paths of one kind keep the order they came in.
 */
#include "sample/writers/LevelFileWriter.h"

namespace sample {

Bytes WriteLevelFile(const LevelFileList& files) {
    std::string text;
    const auto addLines = [&](std::string_view command, const std::vector<std::string>& paths) {
        for (const std::string& path : paths) {
            text.append(command).append(" ").append(path).append("\n");
        }
    };
    addLines("TEXDICTION", files.dictionaries);
    addLines("IDE", files.definitions);
    addLines("COLFILE 0", files.collisions);
    addLines("MODELFILE", files.modelFiles);
    addLines("HIERFILE", files.hierarchyFiles);
    addLines("IPL", files.placements);
    return ToBytes(text);
}

} // namespace sample
