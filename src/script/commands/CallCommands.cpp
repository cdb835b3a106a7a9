// Leaving a subroutine early on the condition, and the tests that never hold.

#include "script/CommandTable.h"
#include "script/commands/Topics.h"

namespace {

void ReturnIfTrue(CScriptThread& thread) {
    if (thread.Condition) {
        thread.ReturnFromCall();
    }
}

/// The caller sees the test fail, unless an OR group keeps it true.
void ReturnFalseIfTrue(CScriptThread& thread) {
    if (thread.Condition) {
        thread.UpdateCondition(false);
        thread.ReturnFromCall();
    }
}

} // namespace

void AddCallCommands(ScriptCommandTable& table) {
    table.Add(1477, "ReturnIfTrue", ReturnIfTrue);
    table.Add(1478, "ReturnFalseIfTrue", ReturnFalseIfTrue);
    table.Add(1439, "AlwaysFalse1439", [] { return false; });
    table.Add(1441, "AlwaysFalse1441", [] { return false; });
}
