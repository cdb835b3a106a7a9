#pragma once

#include "base/Vector.h"

class CCamera;

/// Where the camera stands in one frame, and what it sees.
struct CCameraPose {
    CVector source;
    CVector front;    ///< Unit direction of view.
    CVector up;       ///< Unit vector, square to `front`.
    float fov = 0.0f; ///< Degrees.
};

/// This frame of the running blend, on the way from the previous camera to the active view.
CCameraPose StepCameraBlend(CCamera& camera);
