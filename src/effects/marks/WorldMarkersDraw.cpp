// Level start, loading and drawing of the world markers, and the 3D pass of the effects drawn with them.
#include "control/camera/Camera.h"
#include "display/Display.h"
#include "effects/FloatingTexts.h"
#include "effects/ScanLines.h"
#include "effects/marks/EffectShader.h"
#include "effects/marks/GuideMarker.h"
#include "effects/marks/LightPanels.h"
#include "effects/marks/SwingTrails.h"
#include "effects/marks/WorldMarkersState.h"
#include "effects/sky/CoronaList.h"
#include "host/GameFrame.h"
#include "host/GraphicsSettings.h"
#include "host/LevelState.h"
#include "platform/FileAccess.h"
#include "render/renderer/SceneLights.h"
#include "render/renderer/ShadowMap.h"
#include "render/scene/SceneElement.h"
#include "render/scene/SceneElementGroup.h"
#include "render/scene/SceneFrame.h"
#include "render/scene/SceneGeometry.h"
#include "render/scene/SceneMaterial.h"
#include "render/scene/SceneRenderState.h"
#include "streaming/DataFileLoader.h"
#include "streaming/DataMode.h"
#include "streaming/TexDictionaryPool.h"

#include <algorithm>
#include <cmath>

using namespace markers;

namespace {

constexpr size_t kArrowSlot = 1;
constexpr size_t kRaceArrowSlot = 2;
constexpr size_t kCylinderSlot = 5;
constexpr float kFarMarkerDistance = 150.0f; ///< Markers without a height of their own are not drawn from here.
constexpr uint8_t kFadeStep = 12;            ///< Alpha lost by a fading marker in a frame.
constexpr uint8_t kCoronaIntensity = 132;
constexpr float kCoronaSizeScale = 2.2f;
constexpr float kCoronaDrawDistance = 50.0f;
constexpr float kCoronaNearBias = 1.5f;

/// The interiors where the markers are drawn brighter and warmer.
bool InWarmArea() {
    return gCurrentArea == 1 || gCurrentArea == 2 || gCurrentArea == 9;
}

/// Half as bright again, at most fully opaque.
uint8_t Brightened(uint8_t alpha) {
    return static_cast<uint8_t>(std::min(alpha * 3 / 2, 255));
}

void ResetRecord(CWorldMarker& marker) {
    marker.placement.Detach();
    marker.placement.SetIdentity();
    marker.element = nullptr;
    marker.material = nullptr;
    marker.type = MarkerType::Free;
    marker.inUse = false;
    marker.needsGround = false;
    marker.id = 0;
    marker.colour = {255, 255, 255, 255};
    marker.pulsePeriodMs = 1024;
    marker.rotationRate = 5;
    marker.startTime = 0;
    marker.pulseFraction = 0.25f;
    marker.baseSize = 1.0f;
    marker.currentSize = 1.0f;
    marker.distance = 0.0f;
    marker.heightScale = 1.0f;
    marker.fading = false;
}

SceneElementGroup* LoadWithDictionary(int dictionary, const char* fileName) {
    CTexDictionaryPool::PushCurrent();
    if (dictionary != CTexDictionaryPool::kNoSlot) {
        CTexDictionaryPool::SetCurrent(dictionary);
    }
    SceneElementGroup* group = CDataFileLoader::LoadElementGroupFile(fileName);
    CTexDictionaryPool::PopCurrent();
    return group;
}

int LoadRaceArrowDictionary() {
    int slot = CTexDictionaryPool::FindSlot("race_arrow");
    if (slot == CTexDictionaryPool::kNoSlot) {
        slot = CTexDictionaryPool::AddSlot("race_arrow");
        if (slot == CTexDictionaryPool::kNoSlot) {
            return slot;
        }
        CTexDictionaryPool::LoadDictionaryFile(slot, "Models/Generic/race_arrow.txd");
        CTexDictionaryPool::AddRef(slot);
    }
    return slot;
}

bool SameSpot(const CWorldMarker& a, const CWorldMarker& b) {
    const CMatrix& p = a.placement;
    const CMatrix& q = b.placement;
    const auto same = [](const CVector& u, const CVector& v) { return u.x == v.x && u.y == v.y && u.z == v.z; };
    return same(p.right, q.right) && same(p.forward, q.forward) && same(p.up, q.up) && same(p.position, q.position);
}

/// Whether an earlier record that still holds a marker this pass stands at exactly the same spot. The records freed
/// before it in this pass keep their old placement, and must not hide a live marker.
bool SpotTakenBefore(size_t index) {
    for (size_t i = 0; i < index; ++i) {
        const CWorldMarker& earlier = gMarkers.records[i];
        if (earlier.element != nullptr && SameSpot(earlier, gMarkers.records[index])) {
            return true;
        }
    }
    return false;
}

/// Whether any of the marker's model, as scaled for this draw, can be in the picture (or in the shadow map's box
/// during that pass). The scale stretches the world's x and y by the current size and its z by the height scale.
bool InView(const CWorldMarker& marker) {
    const SceneGeometry* geometry = marker.element->GetGeometry();
    if (geometry == nullptr) {
        return true;
    }
    const PackedMeshHeader& header = geometry->header;
    const CVector local(header.sphereCentre[0], header.sphereCentre[1], header.sphereCentre[2]);
    CVector offset = marker.placement.RotateVector(local);
    offset.x *= marker.currentSize;
    offset.y *= marker.currentSize;
    offset.z *= marker.heightScale;
    const float stretch = std::max(std::abs(marker.currentSize), std::abs(marker.heightScale));
    return gCamera.SphereInView(marker.placement.position + offset, header.sphereRadius * stretch);
}

void RenderMarker(CWorldMarker& marker, RgbaColour colour) {
    if (marker.element == nullptr) {
        return;
    }
    if (marker.material != nullptr) {
        marker.material->SetColour(colour);
    }
    if (float* rows = marker.placement.GetAttached()) {
        for (int row = 0; row < 3; ++row) {
            rows[4 * row + 0] *= marker.currentSize;
            rows[4 * row + 1] *= marker.currentSize;
            rows[4 * row + 2] *= marker.heightScale;
        }
    }
    if (SceneFrame* frame = marker.element->GetFrame()) {
        frame->MarkDirty();
    }
    marker.element->alpha = SceneElement::kOpaque;
    CSceneLights::SetMarkerLighting(InWarmArea());
    const bool cylinder = marker.type == MarkerType::Cylinder;
    if (cylinder) {
        SceneRenderState::Set(SceneState::DepthWrite, false);
    }
    // Out of view it would make no pixel, only a draw.
    if (InView(marker)) {
        marker.element->renderCallback(marker.element);
    }
    if (cylinder) {
        SceneRenderState::Set(SceneState::DepthWrite, true);
    }
    CSceneLights::RestoreLighting();
}

void AddArrowGlow(const CWorldMarker& marker) {
    if (marker.type != MarkerType::Arrow || gGraphicsSettings.detailLevel < 1) {
        return;
    }
    CCoronaList::RegisterCorona(
        {.owner = OwnerKeyOf(&marker),
         .colour = {marker.colour.red, marker.colour.green, marker.colour.blue, kCoronaIntensity},
         .position = marker.placement.position,
         .size = marker.currentSize * kCoronaSizeScale,
         .drawDistance = kCoronaDrawDistance * gCamera.m_lodMultiplier,
         .nearBias = kCoronaNearBias},
        CoronaTexture::Star);
}

/// False when the marker has faded out and been freed.
bool DrawPlaced(size_t index) {
    CWorldMarker& marker = gMarkers.records[index];
    if (marker.currentSize == marker.heightScale && marker.distance >= kFarMarkerDistance) {
        return true;
    }
    marker.placement.WriteAttached();
    // The warm areas brighten a marker for good. A fading one is brightened only as drawn: stored, its alpha would
    // climb faster than the fade takes it away, and the fade would never end.
    const bool warm = InWarmArea();
    if (warm && !marker.fading) {
        marker.colour.alpha = Brightened(marker.colour.alpha);
    }
    if (marker.fading) {
        if (marker.colour.alpha < 13) {
            FreeMarker(marker);
            return false;
        }
        marker.colour.alpha = static_cast<uint8_t>(marker.colour.alpha - kFadeStep);
    }
    RgbaColour drawn = marker.colour;
    if (warm && marker.fading) {
        drawn.alpha = Brightened(drawn.alpha);
    }
    if (!SpotTakenBefore(index)) {
        RenderMarker(marker, drawn);
        AddArrowGlow(marker);
    }
    return true;
}

} // namespace

void CWorldMarkers::Init() {
    // Without a display a build would fail for good; the first draw builds them then.
    if (Display::IsInitialised()) {
        BuildWorldEffectShaders();
    }
    CShotTraces::Clear();
    CSwingTrails::Clear();
    CLightPanels::Clear();
    CWorldQuads::Clear();
    CFloatingTexts::Clear();
    if (gDataMode.loadFromTextFiles) {
        LoadModels(nullptr);
    }
    CGuideMarker::Init();
    CScanLines::Clear();
}

void CWorldMarkers::LoadModels(ModelTable* table) {
    for (CWorldMarker& marker : gMarkers.records) {
        if (marker.element != nullptr) {
            FreeMarker(marker);
        }
        ResetRecord(marker);
    }
    if (table != nullptr) {
        gMarkers.models = table;
        return;
    }
    // A second level start without a release in between loads nothing twice.
    if (gMarkers.models == &gMarkers.ownTable) {
        ReleaseModels();
    }
    gMarkers.ownTable = {};
    gMarkers.models = &gMarkers.ownTable;
    CFileAccess::SelectDir("");
    const int particles = CTexDictionaryPool::FindSlot("particle");
    gMarkers.ownTable[kArrowSlot] = LoadWithDictionary(particles, "Models/Generic/ARROW.DFF");
    gMarkers.ownTable[kCylinderSlot] = LoadWithDictionary(particles, "Models/Generic/ZONECYLB.DFF");
    gMarkers.ownTable[kRaceArrowSlot] = LoadWithDictionary(LoadRaceArrowDictionary(), "Models/Generic/race_arrow.dff");
}

void CWorldMarkers::Shutdown() {
    ReleaseModels();
}

void CWorldMarkers::ReleaseModels() {
    for (CWorldMarker& marker : gMarkers.records) {
        if (marker.element != nullptr) {
            FreeMarker(marker);
        }
    }
    if (gMarkers.models == &gMarkers.ownTable) {
        for (SceneElementGroup*& group : gMarkers.ownTable) {
            SceneElementGroup::Destroy(group);
            group = nullptr;
        }
        gMarkers.models = nullptr;
    }
}

void CWorldMarkers::RenderAll() {
    UseWorldEffectShader(false);
    CSwingTrails::Render();
    CShotTraces::Render();
    CLightPanels::Render();
    CWorldQuads::Render();
    CFloatingTexts::RenderAll();
    SetDefaultRenderStates();
    CGuideMarker::Render();
    if (!Render_IsCloseVehicleView()) {
        RenderMarkers();
    }
}

void CWorldMarkers::RenderMarkers() {
    SetBlendMode(EGameBlendMode::AdditiveAlpha);
    CSceneLights::DirectionalOn();
    for (size_t index = 0; index < gMarkers.records.size(); ++index) {
        CWorldMarker& marker = gMarkers.records[index];
        if (marker.inUse) {
            if (DrawPlaced(index) && !marker.fading && !gShadowPassActive) {
                marker.inUse = false;
            }
        } else if (marker.element != nullptr) {
            FreeMarker(marker);
        }
    }
}
