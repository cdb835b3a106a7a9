#include "control/camera/Camera.h"

CCamera gCamera;

eLookDirection CCamera::GetLookDirection() const {
    switch (ActiveMode()) {
    case eCamMode::FollowPed:
    case eCamMode::CloseVehicle:
    case eCamMode::FollowVehicle:
    case eCamMode::FollowBoat:
        return ActiveView().lookDirection;
    default:
        return eLookDirection::Forward;
    }
}

bool CCamera::IsLookingAsideInCloseView() const {
    return ActiveMode() == eCamMode::CloseVehicle && ActiveView().lookDirection != eLookDirection::Forward;
}

bool CCamera::IsLookingForwardInCloseView() const {
    return ActiveMode() == eCamMode::CloseVehicle && ActiveView().lookDirection == eLookDirection::Forward;
}

eFadeState CCamera::FadeState() const {
    if (m_fadeAlpha == 0.0f) {
        return eFadeState::Clear;
    }
    return m_fadeAlpha == 255.0f ? eFadeState::Solid : eFadeState::Partial;
}

eFadeDirection CCamera::GetFadeDirection() const {
    if (!m_fading) {
        return eFadeDirection::None;
    }
    return m_fadeDirection == eFadeDirection::ToPicture ? eFadeDirection::ToPicture : eFadeDirection::ToColour;
}
