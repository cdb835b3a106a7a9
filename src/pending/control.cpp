#include "control/camera/Camera.h"
#include "control/camera/CameraView.h"

void CCameraView::RunMode() {}

void CCameraView::UpdateClearanceHeights() {}

void CCameraView::RebuildUpVector() {}

void CCameraView::TrackVelocities(const CVector&, const CVector&, const CVector&, float, float, float) {}

bool CCameraView::IsFollowingPlayer() const {
    return false;
}

bool CCameraView::TargetHasWeaponFlag() const {
    return false;
}

bool CCameraView::IsTargetInWater() {
    return false;
}

void CCamera::ResetAll() {}

void CCamera::BindRenderCamera(SceneCamera*) {}

void CCamera::Tick() {}

void CCamera::ProcessScreenFilter() {}

bool CCamera::SphereInView(const CVector&, float) const {
    return true;
}

bool CCamera::SphereInFrustumOfMatrix(const CVector&, const CMatrix&, float) const {
    return true;
}

bool CCamera::GetAimRay(const CVector&, CVector&, CVector&, float) const {
    return false;
}

float CCamera::GetAimPitch() const {
    return 0.0f;
}

void CCamera::RequestPlayerMode(eCamMode, int16_t, int16_t) {}

void CCamera::ClearPlayerModeRequest() {}

void CCamera::SetTarget(CEntity*, eCamMode, eCamTransition, eCamRequester) {}

void CCamera::SetTargetPoint(const CVector&, eCamTransition, eCamRequester) {}

void CCamera::SetFixedSource(const CVector&, const CVector&) {}

void CCamera::SetNearClipOverride(float) {}

void CCamera::SetCustomBlend(int32_t, float, float) {}

void CCamera::SetScriptZoom(int) {}

void CCamera::SetScriptOnFootZoom(int) {}

void CCamera::Restore() {}

void CCamera::RestoreWithJumpCut(bool) {}

void CCamera::LoadSplineData(IFile&) {}

void CCamera::FreeSplineData() {}

void CCamera::StartSplinePath(eCamTransition) {}

void CCamera::FinishSpline() {}

uint32_t CCamera::GetSplineDuration() const {
    return 0;
}

void CCamera::BeginFade(eFadeDirection, float) {}

void CCamera::ProcessFade() {}

void CCamera::SetFadeColour(uint8_t, uint8_t, uint8_t) {}

void CCamera::Shake(float) {}

void CCamera::ShakeAt(float, const CVector&) {}

void CCamera::SetWidescreenOn() {}

void CCamera::SetWidescreenOff() {}

void CCamera::DrawLetterboxBars() const {}

void CCamera::UpdateTarget() {}

void CCamera::ChooseModeAndTarget() {}

void CCamera::SwitchMode(eCamMode) {}

void CCamera::ProcessAudioFade() {}

void CCamera::UpdateViewMatrix() {}

void CCamera::UpdateHeadroom() {}

void CCamera::NearClipForNearbyPed() {}

bool CCamera::RunCinematicShot(int) {
    return false;
}

bool CCamera::ShotFinished(int, uint32_t) {
    return false;
}

void CCamera::RunVehicleSequence() {}

void CCamera::RunBoatSequence() {}

void CCamera::EnterTrainMode() {}

void CCamera::LoadNodeFile(std::string_view) {}
