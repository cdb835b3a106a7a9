// The script's parked-vehicle generators: where they stand, and how many vehicles they may still make.

#include "script/CommandTable.h"
#include "script/commands/Topics.h"
#include "traffic/VehicleGenerators.h"

namespace {

// The count operand of a switch also carries a mode: 0 switches off, a count in the first band makes vehicles without
// limit, and one from the second band also makes the next one at once. Any other value is a limited count.
constexpr int32_t kUnlimitedFirst = 101;
constexpr int32_t kUnlimitedLast = 199;
constexpr int32_t kAtOnceFirst = 201;

void CreateVehicleGenerator(CVector point, float heading, int32_t model, int16_t colour1, int16_t colour2,
                            uint8_t force, uint8_t alarmChance, uint8_t lockChance, int16_t minDelay, int16_t maxDelay,
                            int32_t& generator) {
    generator = CVehicleGenerators::Add(model, colour1, colour2, force, alarmChance, lockChance, minDelay, maxDelay,
                                        point.x, point.y, point.z, heading);
}

void SwitchVehicleGenerator(int32_t index, int32_t count) {
    if (count == 0) {
        CVehicleGenerators::Disable(index);
        return;
    }
    if (count >= kAtOnceFirst) {
        if (CVehicleGenerator* generator = CVehicleGenerators::Get(index)) {
            generator->spawnNow = 1;
        }
    }
    CVehicleGenerators::Enable(index);
    if (count < kUnlimitedFirst || (count > kUnlimitedLast && count < kAtOnceFirst)) {
        if (CVehicleGenerator* generator = CVehicleGenerators::Get(index)) {
            generator->count = static_cast<int16_t>(count);
        }
    }
}

} // namespace

void AddVehicleGeneratorCommands(ScriptCommandTable& table) {
    table.Add(336, "CreateVehicleGenerator", CreateVehicleGenerator);
    table.Add(337, "SwitchVehicleGenerator", SwitchVehicleGenerator);
}
