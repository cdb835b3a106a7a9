/*
 * Turns a Model into the bytes of one element group: counts, frame list, one element per mesh and,
 * for a skinned model, the inverse bind matrices. WriteModel runs Validate before it writes a
 * byte, and the writers rely on what that establishes about parents, bone order and the place of
 * the skinned mesh. They all append to the one ChunkWriter that they are handed, so the nesting of
 * the Chunk calls is the nesting of the file. Bones are written as frames too, after the model's
 * own.
 */
#include "sample/writers/ModelWriter.h"

#include "render/scene/SceneElement.h"
#include "render/scene/SceneMaterial.h"
#include "render/scene/SceneSkin.h"
#include "sample/writers/ChunkWriter.h"
#include "sample/writers/MeshPacker.h"

#include <algorithm>
#include <stdexcept>

namespace sample {
namespace {

using Type = SceneChunkType;

constexpr const char* kEnvironmentTexture = "xv_vehicleenv128";
constexpr uint32_t kKeyframeSize = 40;

// The message takes its name from the root frame, so `frames` must not be empty; the constructor
// of Model puts the root there.
void Require(bool condition, const Model& model, const char* fault) {
    if (!condition) {
        throw std::invalid_argument("model " + model.frames.front().name + ": " + fault);
    }
}

// Keeps the chain of bones from the root down to the previous one and pops it until its end is the
// new bone's parent. If the chain runs out, that parent lies in a subtree already left. Take a
// root with children 1 and 2: bone 2 pops bone 1, so a bone 3 with parent 1 finds nothing and the
// order is refused.
bool IsDepthFirst(const Skeleton& skeleton) {
    std::vector<int> path;
    for (const Bone& bone : skeleton) {
        const int index = static_cast<int>(&bone - skeleton.data());
        while (!path.empty() && path.back() != bone.parent) {
            path.pop_back();
        }
        // Bone 0 must have no parent. A later bone without one empties the path and fails, so
        // there is a single root. An empty skeleton passes.
        if (index == 0 ? bone.parent != kNoParent : path.empty()) {
            return false;
        }
        path.push_back(index);
    }
    return true;
}

bool UsesOnlyBones(const Mesh& mesh, size_t boneCount) {
    for (const MeshStrip& strip : mesh.strips) {
        for (const MeshVertex& vertex : strip.vertices) {
            for (const BoneWeight& share : vertex.bones) {
                if (static_cast<size_t>(share.bone) >= boneCount) {
                    return false;
                }
            }
        }
    }
    return true;
}

void Validate(const Model& model) {
    for (size_t i = 1; i < model.frames.size(); ++i) {
        // As size_t a negative parent becomes huge, so one comparison rejects both a missing
        // parent and one that comes later. Frame 0 is the root and is not tested.
        Require(static_cast<size_t>(model.frames[i].parent) < i, model, "a frame comes before its parent");
    }
    for (const Model::Element& element : model.elements) {
        // The skin belongs to the last element only. With an empty skeleton this is false
        // throughout, and a skinned mesh is refused.
        const bool carriesSkin = !model.skeleton.empty() && &element == &model.elements.back();
        Require(static_cast<size_t>(element.frame) < model.frames.size(), model, "a mesh has no frame");
        Require((element.mesh.kind == PackedMeshKind::Skinned) == carriesSkin, model,
                "a skeleton goes with one skinned mesh");
        Require(!carriesSkin || UsesOnlyBones(element.mesh, model.skeleton.size()), model, "a vertex has no bone");
    }
    Require(model.skeleton.size() <= PackedMeshVertex::kMaxBones, model, "too many bones");
    Require(IsDepthFirst(model.skeleton), model, "the bones are not in depth-first order");
}

// Stores the tree as flags on the depth-first list instead of parent numbers: push when a later
// sibling follows, pop when the bone has no children. For a root 0 with children 1 and 2, and bone
// 3 below 2, bone 0 gets no flag, bone 1 both, bone 2 none and bone 3 pop.
void WriteHierarchy(ChunkWriter& out, const Skeleton& skeleton) {
    out.WriteI32(kSkinHierarchyVersion);
    out.WriteI32(skeleton.front().id);
    out.WriteU32(static_cast<uint32_t>(skeleton.size()));
    out.WriteU32(0); // Flags.
    out.WriteU32(kKeyframeSize);
    for (auto bone = skeleton.begin(); bone != skeleton.end(); ++bone) {
        const auto index = static_cast<int32_t>(bone - skeleton.begin());
        // Looking only behind the current bone finds all its children, because depth-first order
        // puts them after it.
        const auto hasLaterChild = [&](int parent) {
            return std::any_of(bone + 1, skeleton.end(), [&](const Bone& later) { return later.parent == parent; });
        };
        out.WriteI32(bone->id);
        out.WriteI32(index);
        out.WriteI32((hasLaterChild(bone->parent) ? SceneSkinNode::kPush : 0) |
                     (hasLaterChild(index) ? 0 : SceneSkinNode::kPop));
    }
}

void WriteFrameList(ChunkWriter& out, const Model& model) {
    std::vector<Model::Frame> frames = model.frames;
    // Bone parents count within the skeleton and frame parents within the whole list, hence the
    // shift. With 2 model frames, bone 3 with parent 1 becomes frame 5 with parent 3; the root
    // bone hangs from the root frame.
    const auto firstBone = static_cast<int>(frames.size());
    for (const Bone& bone : model.skeleton) {
        frames.push_back(
            {bone.name, bone.parent == kNoParent ? Model::kRootFrame : firstBone + bone.parent, bone.placement});
    }

    out.Chunk(Type::Struct, [&] {
        out.WriteU32(static_cast<uint32_t>(frames.size()));
        for (const Model::Frame& frame : frames) {
            const CMatrix& placement = frame.placement;
            for (const CVector& row : {placement.right, placement.forward, placement.up, placement.position}) {
                out.WriteVector(row);
            }
            out.WriteI32(frame.parent);
            out.WriteU32(0);
        }
    });
    // No frame number is stored here: the extensions belong to the frames by their order alone, so
    // a frame without extra data must still get one.
    for (size_t i = 0; i < frames.size(); ++i) {
        out.Chunk(Type::Extension, [&] {
            // The frame of the root bone, which carries the hierarchy for the whole skeleton.
            // Without bones the list ends before this index and nothing is written.
            if (i == model.frames.size()) {
                out.Chunk(Type::SkinHierarchy, [&] { WriteHierarchy(out, model.skeleton); });
            }
            out.Chunk(Type::FrameName, [&] { out.WriteText(frames[i].name); });
        });
    }
}

void WriteTextureReference(ChunkWriter& out, std::string_view name) {
    out.Chunk(Type::Texture, [&] {
        out.Chunk(Type::Struct, [&] { out.WriteU32(0); });
        out.NameChunk(name);
        out.NameChunk("");
        out.EmptyChunk(Type::Extension);
    });
}

void WriteReflection(ChunkWriter& out, float coefficient) {
    out.Write(SceneEffectType::EnvMap); // The effect, then its sub-type.
    out.Write(SceneEffectType::EnvMap);
    out.WriteF32(coefficient);
    out.WriteU32(0);
    WriteTextureReference(out, kEnvironmentTexture);
}

void WriteMaterial(ChunkWriter& out, const Material& material) {
    out.Chunk(Type::Struct, [&] {
        const RgbaColour& colour = material.colour;
        out.WriteU32(0);
        out.WriteBytes(std::array{colour.red, colour.green, colour.blue, colour.alpha});
        out.WriteU32(0);
        // Announces the texture chunk, so it must agree with the test that writes it below.
        out.WriteI32(material.texture.empty() ? 0 : 1);
        out.WriteVector({1.0f, 1.0f, 1.0f}); // Ambient, specular and diffuse, which the game ignores.
    });
    if (!material.texture.empty()) {
        WriteTextureReference(out, material.texture);
    }
    out.Chunk(Type::Extension, [&] {
        // Without a reflection the extension is still written, but stays empty.
        if (material.reflection > 0.0f) {
            out.Chunk(Type::MaterialEffects, [&] { WriteReflection(out, material.reflection); });
        }
    });
}

/// A material that is listed twice is stored once.
void WriteMaterialList(ChunkWriter& out, const std::vector<Material>& materials) {
    std::vector<const Material*> distinct;
    out.Chunk(Type::Struct, [&] {
        out.WriteU32(static_cast<uint32_t>(materials.size()));
        for (auto material = materials.begin(); material != materials.end(); ++material) {
            // The search stops short of the current entry, so getting `material` back means that
            // no earlier one is equal. A repeat stores its first position in the full list, not in
            // `distinct`: A, B, A, C gives new, new, 0, new.
            const auto first = std::find(materials.begin(), material, *material);
            out.WriteI32(first == material ? kNewMaterialIndex : static_cast<int32_t>(first - materials.begin()));
            if (first == material) {
                distinct.push_back(&*material);
            }
        }
    });
    for (const Material* material : distinct) {
        out.Chunk(Type::Material, [&] { WriteMaterial(out, *material); });
    }
}

void WriteElement(ChunkWriter& out, const Model::Element& element) {
    out.Chunk(Type::Struct, [&] {
        out.WriteI32(element.frame);
        out.WriteI32(0); // A geometry index, which the game ignores.
        out.WriteI32(SceneElement::kFlagRender);
        out.WriteI32(0);
    });
    out.Chunk(Type::Geometry, [&] {
        // Throws for a mesh that is empty or too large. That abandons the whole model, as the
        // bytes are handed out only at the end of WriteModel.
        out.WriteBytes(PackMesh(element.mesh));
        out.Chunk(Type::MaterialList, [&] { WriteMaterialList(out, element.mesh.materials); });
    });
}

void WriteSkin(ChunkWriter& out, const Skeleton& skeleton) {
    out.WriteU32(static_cast<uint32_t>(skeleton.size())); // The bone count; no used-bone data follows.
    // The inverse takes a vertex from model space into the space of its bone, from where the
    // bone's current matrix can move it. The order is that of the skeleton, to which the vertices'
    // bone indices refer.
    for (const CMatrix& bind : GetBindPose(skeleton)) {
        for (const float value : SceneMatrix::Invert(SceneMatrix::From(bind)).ToShaderMatrix()) {
            out.WriteF32(value);
        }
    }
}

} // namespace

// Multiplies each placement onto the finished pose of its parent, so parents must come first; at()
// throws std::out_of_range if one does not. Without rotation, a root at height 1 and a child
// placed 2 above it give heights 1 and 3.
std::vector<CMatrix> GetBindPose(const Skeleton& skeleton) {
    std::vector<CMatrix> pose;
    for (const Bone& bone : skeleton) {
        pose.push_back(bone.parent == kNoParent ? bone.placement
                                                : pose.at(static_cast<size_t>(bone.parent)) * bone.placement);
    }
    return pose;
}

Model Model::Simple(const std::string& name, Mesh mesh) {
    Model model(name);
    model.AddPart(name + "_l0", std::move(mesh));
    return model;
}

// Sets the mesh kind itself, because Validate wants a skinned mesh exactly where the skeleton
// applies. WriteModel therefore refuses the result if the skeleton is empty, or if another mesh is
// added afterwards and takes the last place.
Model Model::Skinned(const std::string& name, Skeleton skeleton, Mesh mesh) {
    Model model(name);
    mesh.kind = PackedMeshKind::Skinned;
    model.AddMesh(kRootFrame, std::move(mesh));
    model.skeleton = std::move(skeleton);
    return model;
}

// Appending keeps the indices returned earlier valid and puts a frame after any parent made before
// it. `parent` itself is checked only in Validate.
int Model::AddFrame(std::string name, int parent, const CMatrix& placement) {
    frames.push_back({std::move(name), parent, placement});
    return static_cast<int>(frames.size()) - 1;
}

int Model::AddPart(std::string name, Mesh mesh, int parent, const CMatrix& placement) {
    const int frame = AddFrame(std::move(name), parent, placement);
    AddMesh(frame, std::move(mesh));
    return frame;
}

void Model::AddMesh(int frame, Mesh mesh) {
    elements.push_back({frame, std::move(mesh)});
}

Bytes WriteModel(const Model& model) {
    Validate(model);
    ChunkWriter out;
    out.Chunk(Type::ElementGroup, [&] {
        out.Chunk(Type::Struct, [&] {
            out.WriteU32(static_cast<uint32_t>(model.elements.size()));
            out.WriteU32(0); // Lights.
            out.WriteU32(0); // Cameras.
        });
        out.Chunk(Type::FrameList, [&] { WriteFrameList(out, model); });
        for (const Model::Element& element : model.elements) {
            out.Chunk(Type::Element, [&] { WriteElement(out, element); });
        }
        if (!model.skeleton.empty()) {
            out.Chunk(Type::Extension, [&] { out.Chunk(Type::Skin, [&] { WriteSkin(out, model.skeleton); }); });
        }
    });
    return out.Take();
}

} // namespace sample
