#pragma once

#include "sample/writers/ScriptAssembler.h"
#include "support/TempBundle.h"

#include <string>

namespace test {

/// Runs a script in the real engine. It needs a world, such as a `TestWorld`, that outlives it.
///
///     script.Start("global sum \n AddIntToVar sum 2");
///     script.Step();
///     EXPECT_EQ(script.Int("sum"), 2);
class ScriptRunner {
public:
    explicit ScriptRunner(TempBundle& bundle) : bundle(bundle) {}
    ~ScriptRunner();

    /// As the file "test". A `TerminateThisThread` is put behind the last line.
    static sample::AssembledScript Assemble(const std::string& source);

    /// Loads the script and starts its main thread, which runs with the first step. Throws when it does not assemble.
    void Start(const std::string& source);
    /// The same for a ready file; false when the engine refuses it.
    bool StartFile(const sample::Bytes& file);
    /// Frames of 20 ms in which only the script runs.
    static void Step(int frames = 1);
    static int CountThreads();

    /// A global of the script, or an element of one.
    int32_t& Int(const std::string& name, int index = 0) const;
    float Float(const std::string& name, int index = 0) const;

    sample::AssembledScript assembled;

private:
    TempBundle& bundle;
};

} // namespace test
