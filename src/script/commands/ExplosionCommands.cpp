// Explosions that the script sets off where it likes.

#include "base/Convert.h"
#include "gameplay/weapons/ExplosionList.h"
#include "script/CommandTable.h"
#include "script/commands/Topics.h"

namespace {

constexpr size_t kExplosionTypeCount = ToUnderlying(eExplosionType::SmallBlast) + 1;

/// Nobody caused it and nothing blew up; it is heard.
void AddExplosion(GroundPoint point, ScriptIndex<kExplosionTypeCount> type) {
    CExplosionList::Add(nullptr, nullptr, static_cast<eExplosionType>(type.value), point, 0, true, false);
}

} // namespace

void AddExplosionCommands(ScriptCommandTable& table) {
    table.Add(529, "AddExplosion", AddExplosion);
}
