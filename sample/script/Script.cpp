#include "sample/script/Script.h"

#include "sample/Bundle.h"
#include "sample/Level.h"
#include "sample/writers/ScriptAssembler.h"

#include <string>

namespace sample {
namespace {

/// The files that make up the script, in the order in which the main thread runs through their tops: each but the
/// last starts its own threads there and goes on to the next.
constexpr const char* kScriptFiles[] = {"ferries.txt", "main.txt"};

/// The name under which the list above is assembled; no file of this folder has it.
constexpr const char* kWholeScript = "script";

std::string ListScriptFiles() {
    std::string text;
    for (const char* file : kScriptFiles) {
        text += std::string("include \"") + file + "\"\n";
    }
    return text;
}

} // namespace

void AddScript(Bundle& bundle, const Level& level) {
    const auto readFile = [&](const std::string& name) {
        if (name == kWholeScript) {
            return ListScriptFiles();
        }
        const Bytes text = bundle.ReadSource("sample/script/" + name);
        return std::string(text.begin(), text.end());
    };
    const auto findModel = [&](const std::string& name) { return level.GetModel(name); };
    bundle.AddFile("Data/main.scm", AssembleScript(kWholeScript, {readFile, findModel}).file);
}

} // namespace sample
