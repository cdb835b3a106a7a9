#pragma once

#include "base/Matrix.h"
#include "sample/Bytes.h"
#include "sample/writers/Mesh.h"

#include <string>
#include <vector>

namespace sample {

constexpr int kNoParent = -1;

struct Bone {
    std::string name; ///< Of the frame that the bone also gets.
    int id = 0;       ///< By which animations name it.
    int parent = kNoParent;
    CMatrix placement = {}; ///< The bind pose, relative to the parent bone. It must not scale.
};

/// Depth first: the root, then each bone's subtree before its next sibling. At most 64 bones.
using Skeleton = std::vector<Bone>;

/// Where each bone is in the bind pose, in model space.
std::vector<CMatrix> GetBindPose(const Skeleton& skeleton);

/// One element group: a tree of named frames with meshes on them.
///
///     Model cart("cart");
///     const int body = cart.AddPart("chassis_hi", bodyMesh);
///     cart.AddFrame("wheel_lf_dummy", body, CMatrix::Translation({-0.8f, 1.2f, 0.0f}));
///
/// The levels of detail of a simple model are parts named "<model>_l0" to "<model>_l2".
struct Model {
    static constexpr int kRootFrame = 0;

    struct Frame {
        std::string name;
        int parent = kNoParent;
        CMatrix placement = {}; ///< Relative to the parent.
    };

    struct Element {
        int frame = kRootFrame;
        Mesh mesh;
    };

    explicit Model(std::string rootName) : frames{{std::move(rootName)}} {}

    /// A model with one level of detail.
    static Model Simple(const std::string& name, Mesh mesh);
    /// A skinned model. The mesh stands in the bind pose.
    static Model Skinned(const std::string& name, Skeleton skeleton, Mesh mesh);

    /// Both return the index of the new frame.
    int AddFrame(std::string name, int parent = kRootFrame, const CMatrix& placement = {});
    int AddPart(std::string name, Mesh mesh, int parent = kRootFrame, const CMatrix& placement = {});
    void AddMesh(int frame, Mesh mesh);

    std::vector<Frame> frames; ///< Parents before their children.
    std::vector<Element> elements;
    Skeleton skeleton; ///< Skins the last element. Its frames follow the others, below the root.
};

/// A model file. Several may be joined end to end for a file of many models. Throws for what the game could not read.
Bytes WriteModel(const Model& model);

} // namespace sample
