// Assembles a mission script from text. The commands and their operands are those of the game's command table.
//
//     # A comment.
//     include "places.txt"          the lines of another file
//     const START_X 1050.0          a number with a name
//     global cars[4] blip           global variables; an array has its length in brackets
//     saved progress                globals that a saved game restores
//     missionglobal count           globals that each mission finds zeroed
//     locals index sums[3]          names for the locals of what follows, from local 0; also timerA and timerB
//     mission delivery              what follows is that mission; its name is its number
//     main                          what follows is main code again
//     loop:                         a label
//         not IsPedDead peds[index]
//         PrintNow "HELP1" 5000 1
//         CreateObject %crate 10 20 -100 crate
//         StartNewThread blinker 3 0.5
//         CallWithArguments distance x y -> result
//
// All names share one space, and all but locals may be used before they are declared. An index is a number or a local.
// "%name" is a model: a named model where the command looks those up, and elsewhere the number that `findModel` gives.
// A whole number serves where a float is due. A call with arguments keeps the locals named last safe from the callee.
// Of the commands that share a name, the first that takes that many operands is meant.
#pragma once

#include "sample/Bytes.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace sample {

struct ScriptSources {
    /// The text of a file, by the name that `AssembleScript` or an `include` gives.
    std::function<std::string(const std::string& name)> readFile;
    std::function<int(const std::string& name)> findModel = {};
};

struct AssembledScript {
    Bytes file;
    std::map<std::string, int32_t> globalOffsets; ///< Script offsets, by name.
};

/// Throws at the first fault, naming the file and the line.
AssembledScript AssembleScript(const std::string& mainFile, const ScriptSources& sources);

} // namespace sample
