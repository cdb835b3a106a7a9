#pragma once

#include "base/ByteWriter.h"
#include "sample/Bytes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sample {

/// A variable, or an element of an array that is chosen while the script runs.
struct ScriptVariable {
    enum class Kind { Global, Local, TimerA, TimerB };

    Kind kind = Kind::Global;
    int number = 0; ///< Of the variable, or of the array's first element.
    int length = 1;
    std::optional<int> indexLocal = {};
};

// Operands, each in its shortest form.
void WriteIntOperand(ByteWriter& code, int32_t value);
void WriteFloatOperand(ByteWriter& code, float value);
void WriteVariableOperand(ByteWriter& code, const ScriptVariable& variable);
/// An integer in its longest form. Returns where its four bytes are, to be patched.
size_t WriteOpenOperand(ByteWriter& code);

/// All that a script file holds.
struct ScriptFileContents {
    /// The script offset at which the main code will lie.
    uint32_t GetMainCodeOffset() const;
    /// Throws when a table is too long.
    Bytes Write() const;

    int numGlobals = 0;            ///< Usable ones, the missions' own included.
    int numMissionGlobals = 0;     ///< The last of them.
    std::vector<int> savedGlobals; ///< By number.
    std::vector<std::string> namedModels = {""};
    ByteWriter mainCode;
    std::vector<ByteWriter> missions;
};

} // namespace sample
