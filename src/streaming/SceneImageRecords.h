#pragma once

// The plain forms in which relocatable images hold the scene objects that are not plain data. Groups, elements and
// materials are stored as they are; their pointers to frames, geometry and skin hierarchies lead to these records
// until the first restore after loading builds those objects again and points them at the new ones.

#include "render/scene/PackedMesh.h"
#include "render/scene/SceneMatrix.h"

#include <cstdint>

class CBaseModelInfo;
class SceneElement;
class SceneFrame;
class SceneGeometry;
class SceneMaterial;
class SceneSkinHierarchy;
struct SceneFrameImage;

struct SceneSkinNodeImage {
    uint8_t id = 0;
    uint8_t nodeFlags = 0;
    SceneFrameImage* frame = nullptr;
};

struct SceneSkinHierarchyImage {
    SceneSkinHierarchy* built = nullptr; ///< Null in the image; owned by its frame once built.
    int32_t flags = 0;
    uint32_t numNodes = 0;
    SceneSkinNodeImage* nodes = nullptr;
};

struct SceneFrameImage {
    SceneFrame* built = nullptr; ///< Null in the image.
    SceneMatrix localMatrix = SceneMatrix::Identity();
    SceneFrameImage* parent = nullptr;
    SceneFrameImage* child = nullptr;
    SceneFrameImage* next = nullptr;
    SceneElement* firstObject = nullptr;
    int32_t tag = -1;
    int32_t partId = 0;
    CBaseModelInfo* modelInfo = nullptr; ///< Null unless the model is in the same image.
    const char* name = nullptr;          ///< Zero-terminated; null for none.
    SceneSkinHierarchyImage* skinHierarchy = nullptr;
};

/// A material, stored as it is but without its textures, and the names by which they are found again.
struct SceneMaterialImage {
    SceneMaterial* material = nullptr;
    const char* textureName = nullptr;
    const char* envTextureName = nullptr;
};

struct SceneGeometryImage {
    SceneGeometry* built = nullptr; ///< Null in the image.
    PackedMeshHeader header;
    uint8_t flags = 0; ///< Without the written flag, so that the first restore finds the textures.
    uint32_t numRecords = 0;
    PackedMeshRecord* records = nullptr;
    uint32_t dataSize = 0;
    uint8_t* data = nullptr;
    uint32_t numMaterials = 0;
    SceneMaterialImage* materials = nullptr;
    bool hasSkin = false;
    int32_t numBones = 0;
    SceneMatrix* inverseBoneMatrices = nullptr;
    int32_t usedBoneCount = 0;
    uint32_t usedBonesSize = 0;
    uint8_t* usedBones = nullptr;
};
