#pragma once

// The scene objects of a model's image, checked before the model takes them: each group, element, frame, geometry,
// material and skin hierarchy lies whole inside the image with its arrays and names, nothing in it claims to be built
// already, its callbacks are ones that images may name, and its frames form trees, so that restoring it neither reads
// outside the image nor runs for ever.

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

class ImageBounds;
class SceneElement;
class SceneElementGroup;
class SceneMaterial;
struct SceneFrameImage;
struct SceneGeometryImage;
struct SceneSkinHierarchyImage;

class SceneImageCheck {
public:
    explicit SceneImageCheck(const ImageBounds& image) : image(image) {}

    // Null is allowed for each; every object is checked once, however often it is added.
    void AddGroup(const SceneElementGroup* group) { Add(Kind::Group, group); }
    void AddElement(const SceneElement* element) { Add(Kind::Element, element); }
    void AddMaterial(const SceneMaterial* material) { Add(Kind::Material, material); }

    /// Checks what was added and all that it leads to. Null when it is sound, else the fault.
    const char* Run();

    const ImageBounds& Bounds() const { return image; }

private:
    enum class Kind : uint8_t { Group = 0, Element = 1, Frame = 2, Geometry = 3, Material = 4, SkinHierarchy = 5 };

    struct Pending {
        Kind kind = Kind::Group;
        const void* object = nullptr;
    };

    void Add(Kind kind, const void* object);
    const char* Check(const Pending& pending);
    const char* CheckGroup(const SceneElementGroup* group);
    const char* CheckElement(const SceneElement* element);
    const char* CheckFrame(const SceneFrameImage* frame);
    const char* CheckGeometry(const SceneGeometryImage* geometry);
    const char* CheckMaterial(const SceneMaterial* material);
    const char* CheckSkinHierarchy(const SceneSkinHierarchyImage* hierarchy);
    bool IsRootedTree(const SceneFrameImage* frame) const;

    const ImageBounds& image;
    std::vector<Pending> pending;
    std::set<std::pair<Kind, const void*>> seen; ///< An object read as two kinds is checked as both.
};
