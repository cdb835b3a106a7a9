/*
 * Asserts that no holders remain at destruction, as after release took the count from 1 to 0.
 */
#include "tavira/hal/common/SmartPointer.h"

#include "tavira/hal/common/Debug.h"

namespace hal {

refCountable::~refCountable() {
    HAL_ASSERT(m_refCount == 0);
    m_refCount = -1;
}

} // namespace hal
