#pragma once

#include "base/Vector.h"
#include "render/scene/SceneMatrix.h"
#include "render/scene/SceneObject.h"

#include <cstdint>

class SceneGeometry;
class SceneMeshSet;
class SceneSkinHierarchy;
struct PackedMeshHeader;

using SceneRenderCallback = void (*)(SceneElement* element);

/// One geometry drawn on one frame.
class SceneElement : public SceneObject {
public:
    static constexpr uint8_t kFlagRender = 0x04; ///< Drawn by its group or entity.
    static constexpr uint8_t kFlagLit = 0x20;    ///< Cleared for models that ignore the lights.
    static constexpr int32_t kOpaque = 255;

    static SceneElement* Create();
    /// Takes the element from its frame and its group and frees it. The frame stays. Null is allowed.
    static void Destroy(SceneElement* element);
    /// The default render callback: queues the element's batches in the model draw list.
    static void Render(SceneElement* element);

    /// A copy that shares geometry, mesh set and skin hierarchy, on no frame and in no group.
    SceneElement* Clone() const;

    void SetFrame(SceneFrame* newFrame);
    /// Takes the element off its frame's list of objects but leaves `frame` pointing at it.
    void UnlinkFromFrame();

    /// A mesh set only fits the geometry that it was built from: change the two together.
    void SetGeometry(SceneGeometry* newGeometry);
    void SetMeshSet(SceneMeshSet* newMeshSet);
    /// Shows what another element shows, such as another level of detail.
    void TakeMeshOf(const SceneElement& other) {
        if (geometry != other.geometry) {
            SetGeometry(other.geometry);
            SetMeshSet(other.meshSet);
        }
    }
    SceneGeometry* GetGeometry() const { return geometry; }
    SceneMeshSet* GetMeshSet() const { return meshSet; }
    /// Null without a geometry.
    const PackedMeshHeader* GetMeshHeader() const;

    SceneSkinHierarchy* GetSkinHierarchy() const { return skinHierarchy; }
    void SetSkinHierarchy(SceneSkinHierarchy* hierarchy) { skinHierarchy = hierarchy; }

    /// Null restores the default.
    void SetRenderCallback(SceneRenderCallback callback) { renderCallback = callback != nullptr ? callback : Render; }
    bool IsRendered() const { return (flags & kFlagRender) != 0; }
    void SetRendered(bool on) { flags = static_cast<uint8_t>(on ? flags | kFlagRender : flags & ~kFlagRender); }

    SceneGeometry* geometry = nullptr;           ///< Holds a reference.
    SceneMeshSet* meshSet = nullptr;             ///< Holds a reference.
    SceneSkinHierarchy* skinHierarchy = nullptr; ///< Belongs to a frame of the group.
    SceneElementGroup* group = nullptr;
    SceneElement* nextOnFrame = nullptr;
    SceneElement* nextInGroup = nullptr;
    SceneRenderCallback renderCallback = Render;        ///< Never null.
    int16_t modelIndex = -1;                            ///< The model that the element belongs to; -1 for none.
    uint16_t visibilityFlags = 0;                       ///< Vehicle part flags of the visibility code.
    int32_t alpha = kOpaque;                            ///< Fade, 0 to 255.
    SceneMatrix renderMatrix = SceneMatrix::Identity(); ///< Packed positions to the space last drawn in.

private:
    SceneElement();
    ~SceneElement() = default;
};

inline SceneElement* SceneObject::AsElement() {
    return type == SceneObjectType::Element ? static_cast<SceneElement*>(this) : nullptr;
}
