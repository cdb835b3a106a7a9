/*
 * Takes vehicle storage from the vehicle pool and returns it there.
 */
#include "vehicles/Vehicle.h"
#include "world/Pools.h"

// Being `noexcept`, a null result makes the new-expression yield null without running the
// constructor.
void* CVehicle::operator new(size_t /*size*/) noexcept {
    return CPools::VehiclePool->New();
}

void CVehicle::operator delete(void* slot) noexcept {
    CPools::VehiclePool->Delete(slot);
}
