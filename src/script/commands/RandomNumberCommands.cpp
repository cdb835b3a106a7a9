// Square roots and random numbers for the script.

#include "base/Random.h"
#include "script/CommandTable.h"
#include "script/commands/Topics.h"

#include <cmath>

namespace {

/// Below max whenever max is above min, as the product is taken in 64 bits.
void GenerateRandomIntInRange(int32_t min, int32_t max, int32_t& value) {
    const int64_t span = int64_t{max} - min;
    value = static_cast<int32_t>(min + ((int64_t{Random_Next()} * span) >> 31));
}

} // namespace

void AddRandomNumberCommands(ScriptCommandTable& table) {
    table.Add(512, "SquareRoot", [](float value, float& root) { root = std::sqrt(value); });
    table.Add(525, "GenerateRandomFloatInRange",
              [](float min, float max, float& value) { value = Random_Between(min, max); });
    table.Add(526, "GenerateRandomIntInRange", GenerateRandomIntInRange);
}
