#include "sample/script/Script.h"

#include "sample/Bundle.h"
#include "sample/Level.h"
#include "sample/writers/ScriptAssembler.h"

namespace sample {

void AddScript(Bundle& bundle, const Level& level) {
    const auto readFile = [&](const std::string& name) {
        const Bytes text = bundle.ReadSource("sample/script/" + name);
        return std::string(text.begin(), text.end());
    };
    const auto findModel = [&](const std::string& name) { return level.GetModel(name); };
    bundle.AddFile("Data/main.scm", AssembleScript("main.txt", {readFile, findModel}).file);
}

} // namespace sample
