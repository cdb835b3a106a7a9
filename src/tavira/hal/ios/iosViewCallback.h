// How platform events reach portable views: by view id, never by pointer.
#pragma once

#include "tavira/hal/common/Geometry.h"

#include <cstdint>

/// Each looks the view up and holds it for the whole call, so a handler may drop every other reference to it. An id
/// with no view (one destroyed since) is dropped quietly.
class iosViewCallback {
public:
    static void onTouchDown(int32_t viewId, const hal::Point* location);
    static void onTouchUp(int32_t viewId, const hal::Point* location);
    static void onTouchMove(int32_t viewId, const hal::Point* location);
    static void onTouchCancel(int32_t viewId, const hal::Point* location);
    static void onLoaded(int32_t viewId);
};
