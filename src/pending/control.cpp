#include "control/camera/Camera.h"

int32_t CCamera::GetZoomLevel() const {
    return 3;
}
