#pragma once

#include <cstdint>
#include <type_traits>

class SceneElement;
class SceneElementGroup;
class SceneFrame;

enum class SceneObjectType : uint8_t { Frame = 0, Element = 1, ElementGroup = 2, Light = 3, Camera = 4, Geometry = 8 };

/// What every object of the scene begins with. An entity's render object is one of these: an element or a group.
class SceneObject {
public:
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    SceneFrame* GetFrame() const { return frame; }

    /// The object as an element or as a group; null when it is of another type.
    SceneElement* AsElement();
    SceneElementGroup* AsGroup();

    const SceneObjectType type;
    uint8_t flags = 0;           ///< Each type defines its own bits.
    SceneFrame* frame = nullptr; ///< The frame that places the object. Change it through the type's SetFrame.

protected:
    explicit SceneObject(SceneObjectType objectType) : type(objectType) {}
    ~SceneObject() = default;
};

/// Calls the visitor of a ForAll walk. A visitor that returns false or null ends the walk; a void one never does.
template <typename Visitor, typename Item>
bool VisitSceneItem(Visitor& visit, Item* item) {
    if constexpr (std::is_void_v<std::invoke_result_t<Visitor&, Item*>>) {
        visit(item);
        return true;
    } else {
        return static_cast<bool>(visit(item));
    }
}
