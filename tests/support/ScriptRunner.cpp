/*
 * Assembles script text, stores it in the bundle as the main script and runs the engine over it
 * frame by frame. Start keeps the assembled result, whose offsets let Int and Float find the
 * script's globals by name.
 */
#include "support/ScriptRunner.h"

#include "base/FrameTimer.h"
#include "script/ScriptEngine.h"

#include <algorithm>
#include <bit>

#include <gtest/gtest.h>

namespace test {

ScriptRunner::~ScriptRunner() {
    CScriptEngine::Shutdown();
}

sample::AssembledScript ScriptRunner::Assemble(const std::string& source) {
    // The line break keeps the added command off the source's last line.
    return sample::AssembleScript("test", {[&](const std::string&) { return source + "\nTerminateThisThread"; }});
}

void ScriptRunner::Start(const std::string& source) {
    assembled = Assemble(source);
    EXPECT_TRUE(StartFile(assembled.file));
}

// Leaves `assembled` alone, so names are still looked up in the script of the last Start.
bool ScriptRunner::StartFile(const sample::Bytes& file) {
    bundle.Write("Data/main.scm", file);
    const bool loaded = CScriptEngine::Init(false);
    CScriptEngine::StartMainThread();
    return loaded;
}

void ScriptRunner::Step(int frames) {
    for (int frame = 0; frame < frames; ++frame) {
        CFrameTimer::timeStep = 1.0f;
        CFrameTimer::gameTime += 20;
        CScriptEngine::Process();
    }
}

int ScriptRunner::CountThreads() {
    return static_cast<int>(std::count_if(CScriptEngine::threads.begin(), CScriptEngine::threads.end(),
                                          [](const CScriptThread& thread) { return thread.IsActive; }));
}

int32_t& ScriptRunner::Int(const std::string& name, int index) const {
    // Elements are four bytes apart: index 2 of a global at offset 8 is at 16. An unknown name
    // makes at() throw.
    return *CScriptEngine::FindGlobal(assembled.globalOffsets.at(name) + index * static_cast<int32_t>(sizeof(int32_t)));
}

float ScriptRunner::Float(const std::string& name, int index) const {
    // Reinterprets the same four bytes; the integer value is not converted.
    return std::bit_cast<float>(Int(name, index));
}

} // namespace test
