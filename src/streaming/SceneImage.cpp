// Element groups, elements and everything they hang on, in relocatable images. Groups, elements and materials go in
// as they are; frames, geometry and skin hierarchies hold containers, so they go in as the plain records of
// SceneImageRecords.h, which stand in for them wherever the image points at them.

#include "streaming/SceneImage.h"

#include "base/Log.h"
#include "base/RelocBlobWriter.h"
#include "render/renderer/RenderVisibility.h"
#include "render/scene/SceneElementGroup.h"
#include "render/scene/SceneFrame.h"
#include "render/scene/SceneGeometry.h"
#include "render/scene/SceneMaterial.h"
#include "render/scene/SceneMeshSet.h"
#include "render/scene/SceneSkin.h"
#include "render/scene/SceneTexture.h"
#include "streaming/SceneImageRecords.h"

#include <algorithm>
#include <memory>
#include <span>
#include <vector>

namespace {

constexpr size_t kRecordAlignment = 8;
constexpr size_t kMatrixAlignment = 16;

// Compares plain addresses in a linear search, so the cost of each callback written grows with the
// number of registered objects.
bool IsRegistered(const void* object) {
    const std::span<const void* const> all = cRegisteredObjects::GetAll();
    return std::find(all.begin(), all.end(), object) != all.end();
}

/// A function pointer that images can carry becomes a reference; any other one is left out.
template <typename Callback>
void AddCallback(Callback* slot, cRelocBlobWriter& writer) {
    const void* callback = reinterpret_cast<const void*>(*slot);
    if (IsRegistered(callback)) {
        writer.AddRegisteredObjectRef(slot);
    } else {
        writer.AddStandIn(callback, nullptr);
        writer.AddPointer(slot);
    }
}

/// Pointers to the object become null in the image: it is made again after loading, or belongs to no image.
void LeaveOut(const void* object, const void* slot, cRelocBlobWriter& writer) {
    writer.AddStandIn(object, nullptr);
    writer.AddPointer(slot);
}

template <typename T>
T* AddCopies(const T* values, size_t count, cRelocBlobWriter& writer, size_t alignment = kRecordAlignment) {
    // The pointer returned is to the writer's array and not to the values passed in, so callers
    // can go on editing the copy through it. An empty array becomes null, which goes with a stored
    // count of 0.
    return count == 0 ? nullptr : writer.AddArray(std::vector<T>(values, values + count), alignment);
}

const char* AddName(const std::string& name, cRelocBlobWriter& writer) {
    // The terminator is copied too, so "road" takes 5 bytes. An empty name is stored as null, and
    // BuildFrame turns that back into an empty string.
    return name.empty() ? nullptr : AddCopies(name.c_str(), name.size() + 1, writer, 1);
}

/// Textures are found again by name, so the geometry's record names them and the material keeps none.
void RelocWrite_Material(SceneMaterial* material, cRelocBlobWriter& writer) {
    // Several geometries can share a material; it goes in once, and later calls stop here.
    if (material == nullptr || writer.ContainsAddress(material)) {
        return;
    }
    writer.AddObject(material, sizeof(SceneMaterial), alignof(SceneMaterial));
    LeaveOut(material->texture, &material->texture, writer);
    if (material->effects) {
        LeaveOut(material->effects->envTexture, &material->effects->envTexture, writer);
    }
}

const char* TextureName(const SceneTexture* texture, cRelocBlobWriter& writer) {
    // Null stands both for no texture and for a texture with an empty name; FindTexture treats the
    // two alike.
    return texture != nullptr ? AddName(texture->name, writer) : nullptr;
}

void WriteSkin(const SceneSkin& skin, SceneGeometryImage& record, cRelocBlobWriter& writer) {
    record.hasSkin = true;
    record.numBones = skin.GetBoneCount();
    // AddSkin reads numBones matrices from this array, while its length here comes from the
    // vector, so the two counts have to agree.
    record.inverseBoneMatrices =
        AddCopies(skin.inverseBoneMatrices.data(), skin.inverseBoneMatrices.size(), writer, kMatrixAlignment);
    writer.AddPointer(&record.inverseBoneMatrices);
    record.usedBoneCount = skin.usedBoneCount;
    record.usedBonesSize = static_cast<uint32_t>(skin.usedBones.size());
    record.usedBones = AddCopies(skin.usedBones.data(), skin.usedBones.size(), writer, 1);
    writer.AddPointer(&record.usedBones);
}

void WriteMaterialList(const SceneMaterialList& materials, SceneGeometryImage& record, cRelocBlobWriter& writer) {
    // Entries are collected first and copied in one go, because the vector moves its contents as
    // it grows and is gone when the function returns. Only the addresses inside the writer's copy
    // may be given to AddPointer.
    std::vector<SceneMaterialImage> entries;
    for (SceneMaterial* material : materials) {
        const SceneTexture* envTexture = material->effects ? material->effects->envTexture : nullptr;
        // Entries keep the order of the material list, and AddMaterials appends them in that
        // order, so a material has the same index after loading.
        entries.push_back({material, TextureName(material->texture, writer), TextureName(envTexture, writer)});
    }
    record.numMaterials = static_cast<uint32_t>(entries.size());
    record.materials = AddCopies(entries.data(), entries.size(), writer);
    for (SceneMaterialImage& entry : std::span(record.materials, record.numMaterials)) {
        RelocWrite_Material(entry.material, writer);
        writer.AddPointer(&entry.material);
        writer.AddPointer(&entry.textureName);
        writer.AddPointer(&entry.envTextureName);
    }
}

void RelocWrite_Geometry(SceneGeometry* geometry, cRelocBlobWriter& writer) {
    if (geometry == nullptr || writer.FindStandIn(geometry) != nullptr) {
        return;
    }
    if (geometry->data.empty() && !geometry->records.empty()) {
        LogError("A geometry goes into an image without its vertex data, which its mesh build has freed");
    }
    // The in-image flag is masked out of the record, even if the live geometry has it from an
    // earlier write. AddMaterials looks for the textures only while this flag is clear, so a
    // record that carried it would come back without textures.
    SceneGeometryImage* record = writer.AddCopy(SceneGeometryImage{
        .header = geometry->header,
        .flags = static_cast<uint8_t>(geometry->flags & ~SceneGeometry::kFlagInImage),
        .numRecords = static_cast<uint32_t>(geometry->records.size()),
        .dataSize = static_cast<uint32_t>(geometry->data.size()),
    });
    writer.AddStandIn(geometry, record);
    geometry->flags |= SceneGeometry::kFlagInImage;
    record->records = AddCopies(geometry->records.data(), geometry->records.size(), writer);
    writer.AddPointer(&record->records);
    record->data = AddCopies(geometry->data.data(), geometry->data.size(), writer, kMatrixAlignment);
    writer.AddPointer(&record->data);
    WriteMaterialList(geometry->materials, *record, writer);
    writer.AddPointer(&record->materials);
    if (const SceneSkin* skin = geometry->GetSkin()) {
        WriteSkin(*skin, *record, writer);
    }
}

void RelocWrite_Frame(SceneFrame* frame, cRelocBlobWriter& writer);

void RelocWrite_SkinHierarchy(SceneSkinHierarchy* hierarchy, cRelocBlobWriter& writer) {
    if (hierarchy == nullptr || writer.FindStandIn(hierarchy) != nullptr) {
        return;
    }
    SceneSkinHierarchyImage* record = writer.AddCopy(
        SceneSkinHierarchyImage{.flags = hierarchy->flags, .numNodes = static_cast<uint32_t>(hierarchy->nodes.size())});
    writer.AddStandIn(hierarchy, record);
    std::vector<SceneSkinNodeImage> nodes;
    for (const SceneSkinNode& node : hierarchy->nodes) {
        // The cast only stores the live frame's address in a field of the record's type. Nothing
        // may read through it until the layout has put the frame's record in its place.
        nodes.push_back({node.id, node.nodeFlags, reinterpret_cast<SceneFrameImage*>(node.frame)});
    }
    record->nodes = AddCopies(nodes.data(), nodes.size(), writer);
    writer.AddPointer(&record->nodes);
    // The record's nodes were copied one for one, so the same index gives the live frame to write
    // and the slot that points at it.
    for (uint32_t i = 0; i < record->numNodes; ++i) {
        RelocWrite_Frame(hierarchy->nodes[i].frame, writer);
        writer.AddPointer(&record->nodes[i].frame);
    }
}

/// Links and pointers of the record hold the live objects until the image is laid out; their stand-ins replace them.
SceneFrameImage* AddFrameRecord(SceneFrame* frame, cRelocBlobWriter& writer) {
    // The model info is kept only if the writer has it by now, so it has to be added before any
    // frame that refers to it. Otherwise the field is null, and RestoreVisibility cannot ask the
    // model of a group's frame for a callback.
    SceneFrameImage* record = writer.AddCopy(SceneFrameImage{
        .localMatrix = frame->localMatrix,
        .parent = reinterpret_cast<SceneFrameImage*>(frame->parent),
        .child = reinterpret_cast<SceneFrameImage*>(frame->child),
        .next = reinterpret_cast<SceneFrameImage*>(frame->next),
        .firstObject = frame->firstObject,
        .tag = frame->tag,
        .partId = frame->partId,
        .modelInfo = writer.ContainsAddress(frame->modelInfo) ? frame->modelInfo : nullptr,
        .skinHierarchy = reinterpret_cast<SceneSkinHierarchyImage*>(frame->GetSkinHierarchy()),
    });
    // Set before any linked frame is visited, since parent and child point at each other and the
    // recursion would not end.
    writer.AddStandIn(frame, record);
    record->name = AddName(frame->name, writer);
    return record;
}

void RelocWrite_Frame(SceneFrame* frame, cRelocBlobWriter& writer) {
    if (frame == nullptr || writer.FindStandIn(frame) != nullptr) {
        return;
    }
    SceneFrameImage* record = AddFrameRecord(frame, writer);
    for (SceneFrame* linked : {frame->parent, frame->child, frame->next}) {
        RelocWrite_Frame(linked, writer);
    }
    frame->ForAllObjects([&writer](SceneElement* element) { RelocWrite_Element(element, writer); });
    RelocWrite_SkinHierarchy(frame->GetSkinHierarchy(), writer);
    // These are the record's pointer fields; the matrix, tag and part number are plain values. The
    // record is still written to after much else has been added, so this relies on the writer
    // keeping it at the same address.
    for (const void* slot : {static_cast<const void*>(&record->parent), static_cast<const void*>(&record->child),
                             static_cast<const void*>(&record->next), static_cast<const void*>(&record->firstObject),
                             static_cast<const void*>(&record->modelInfo), static_cast<const void*>(&record->name),
                             static_cast<const void*>(&record->skinHierarchy)}) {
        writer.AddPointer(slot);
    }
}

} // namespace

void RelocWrite_Element(SceneElement* element, cRelocBlobWriter& writer) {
    if (element == nullptr || writer.ContainsAddress(element)) {
        return;
    }
    // Added before anything it points at, because its frame lists this element among its objects
    // and comes back here.
    writer.AddObject(element, sizeof(SceneElement), alignof(SceneElement));
    RelocWrite_Frame(element->frame, writer);
    writer.AddPointer(&element->frame);
    RelocWrite_Geometry(element->geometry, writer);
    writer.AddPointer(&element->geometry);
    // The null left here has a meaning after loading: IsRestored takes an element without a mesh
    // set for one that still points at records.
    LeaveOut(element->meshSet, &element->meshSet, writer);
    RelocWrite_SkinHierarchy(element->skinHierarchy, writer);
    writer.AddPointer(&element->skinHierarchy);
    // The group is in the writer already when the call comes from RelocWrite_ElementGroup, and the
    // link is then kept. An element written on its own loses it.
    if (element->group != nullptr && !writer.ContainsAddress(element->group)) {
        LeaveOut(element->group, &element->group, writer);
    }
    writer.AddPointer(&element->group);
    // Both chains are followed to their ends, so that neither link leads to an element outside the
    // image.
    RelocWrite_Element(element->nextOnFrame, writer);
    writer.AddPointer(&element->nextOnFrame);
    RelocWrite_Element(element->nextInGroup, writer);
    writer.AddPointer(&element->nextInGroup);
    AddCallback(&element->renderCallback, writer);
}

void RelocWrite_ElementGroup(SceneElementGroup* group, cRelocBlobWriter& writer) {
    if (group == nullptr || writer.ContainsAddress(group)) {
        return;
    }
    // Comes before the elements, which keep their pointer to the group only if the writer already
    // has it.
    writer.AddObject(group, sizeof(SceneElementGroup), alignof(SceneElementGroup));
    RelocWrite_Frame(group->frame, writer);
    writer.AddPointer(&group->frame);
    group->ForAllElements([&writer](SceneElement* element) { RelocWrite_Element(element, writer); });
    writer.AddPointer(&group->firstElement);
    AddCallback(&group->visibilityCallback, writer);
    LeaveOut(group->animation, &group->animation, writer);
}

// Restoring. An element or group of a loaded image points at records until it is restored. A restored element has a
// mesh set, which the image never holds.

namespace {

bool IsRestored(const SceneElement* element) {
    return element->meshSet != nullptr;
}

/// A group's frame is a record until the group is restored. Its elements are restored with it; a group without any
/// has no visibility test until then, as images keep none.
bool IsRestored(const SceneElementGroup* group) {
    // The first element speaks for the group, since SnapshotRestoreTextures restores the elements
    // together.
    return group->firstElement != nullptr ? IsRestored(group->firstElement) : group->visibilityCallback != nullptr;
}

bool AlwaysVisible(SceneElementGroup* /*group*/) {
    return true;
}

/// Images keep no visibility callback; the model that the group shows, when the image has it, chooses it again.
void RestoreVisibility(SceneElementGroup* group) {
    if (group->visibilityCallback != nullptr) {
        return;
    }
    // The frame has to be a real one by now; the caller replaces the group's record with the built
    // frame before it calls this.
    CBaseModelInfo* model = group->frame != nullptr ? group->frame->modelInfo : nullptr;
    if (model != nullptr) {
        CRenderVisibility::SetGroupModelInfo(group, model);
    }
    if (group->visibilityCallback == nullptr) {
        // Some callback must be set in the end. For a group without elements it is the mark that
        // IsRestored looks at, and without it a second restore would read the built frame as if it
        // were a record.
        group->visibilityCallback = AlwaysVisible;
    }
}

void BuildElement(SceneElement* element);

SceneFrame* BuildFrame(SceneFrameImage* record) {
    SceneFrame* frame = SceneFrame::Create();
    // Remembered in the record, so that whatever else points at this record gets the same frame.
    // The links to other frames are not copied here; BuildTree makes them through AddChild.
    record->built = frame;
    frame->localMatrix = record->localMatrix;
    frame->tag = record->tag;
    frame->partId = record->partId;
    frame->modelInfo = record->modelInfo;
    // A string may not be assigned from a null pointer, and null is how AddName stores an empty
    // name.
    frame->name = record->name != nullptr ? record->name : "";
    return frame;
}

/// Children are added in reverse so that they keep their order.
void BuildTree(SceneFrameImage* record) {
    SceneFrame* frame = BuildFrame(record);
    std::vector<SceneFrameImage*> children;
    for (SceneFrameImage* child = record->child; child != nullptr; child = child->next) {
        children.push_back(child);
    }
    // AddChild puts the new child first. For A, B, C the calls run C, B, A, and the list reads A,
    // B, C again.
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        BuildTree(*child);
        frame->AddChild((*child)->built);
    }
}

SceneFrame* BuildFrameOf(SceneFrameImage* record);

SceneSkinHierarchy* BuildSkinHierarchy(SceneSkinHierarchyImage* record) {
    if (record == nullptr || record->built != nullptr) {
        return record != nullptr ? record->built : nullptr;
    }
    std::vector<SceneSkinNode> nodes;
    for (const SceneSkinNodeImage& node : std::span(record->nodes, record->numNodes)) {
        // The frames are left out at first and filled in below, once the hierarchy can be found
        // through its record.
        nodes.push_back({.id = node.id, .nodeFlags = node.nodeFlags});
    }
    // Its frame takes it over as soon as the tree is attached; the image lives as long as the process.
    SceneSkinHierarchy* hierarchy = SceneSkinHierarchy::Create(nodes, record->flags).release();
    // Set before the frames are asked for: the first visit to a tree also attaches its
    // hierarchies, and that path must find this one rather than create a second.
    record->built = hierarchy;
    for (uint32_t i = 0; i < record->numNodes; ++i) {
        hierarchy->nodes[i].frame = BuildFrameOf(record->nodes[i].frame);
    }
    return hierarchy;
}

void AttachObjects(SceneFrameImage* record) {
    SceneFrame* frame = record->built;
    if (SceneSkinHierarchy* hierarchy = BuildSkinHierarchy(record->skinHierarchy)) {
        // Ownership, released in BuildSkinHierarchy, is taken up again here. This runs once for
        // each frame record, and a hierarchy must belong to a single frame, or it would get two
        // owners.
        frame->SetSkinHierarchy(std::unique_ptr<SceneSkinHierarchy>(hierarchy));
    }
    // The elements are already chained through nextOnFrame in the image, so setting the head takes
    // over the whole chain without adding them one by one.
    frame->firstObject = record->firstObject;
    for (SceneElement* element = record->firstObject; element != nullptr; element = element->nextOnFrame) {
        BuildElement(element);
    }
    for (SceneFrameImage* child = record->child; child != nullptr; child = child->next) {
        AttachObjects(child);
    }
}

/// Builds the whole tree that holds the record on its first visit, and answers its frame.
SceneFrame* BuildFrameOf(SceneFrameImage* record) {
    if (record == nullptr || record->built != nullptr) {
        return record != nullptr ? record->built : nullptr;
    }
    // The way up is needed because a caller may hold any frame of the tree, such as a skin node's,
    // while building has to start at the top.
    SceneFrameImage* root = record;
    while (root->parent != nullptr) {
        root = root->parent;
    }
    // Two passes, in this order. Hierarchies and elements can refer to any frame of the tree, so
    // every record on it needs its built frame before the first object is attached; an unbuilt one
    // would start the whole tree again.
    BuildTree(root);
    root->built->MarkDirty();
    AttachObjects(root);
    return record->built;
}

/// The caller's reference goes to the slot; null without a name.
void FindTexture(SceneTexture*& slot, const char* name) {
    // Looked up before the old texture is let go, so that a texture already in the slot is not
    // dropped just before it is wanted again. That can happen when two geometries share a material
    // and each restores it.
    SceneTexture* found = name != nullptr ? SceneTexture::Find(name, TextureLoadMode::Immediate) : nullptr;
    SceneTexture::Destroy(slot);
    slot = found;
}

void RestoreTextures(const SceneMaterialImage& entry) {
    FindTexture(entry.material->texture, entry.textureName);
    if (entry.material->effects) {
        FindTexture(entry.material->effects->envTexture, entry.envTextureName);
    }
}

void AddMaterials(SceneGeometry& geometry, std::span<const SceneMaterialImage> entries) {
    for (const SceneMaterialImage& entry : entries) {
        // The material is used where it lies in the image, not copied, so the geometry's list
        // takes a reference of its own.
        entry.material->AddRef();
        geometry.materials.Append(entry.material);
    }
    // BuildGeometry must have copied the record's flags by now. The writer cleared this one, so
    // the textures are looked up and the flag is then set on the live geometry.
    if ((geometry.flags & SceneGeometry::kFlagInImage) == 0) {
        geometry.flags |= SceneGeometry::kFlagInImage;
        std::ranges::for_each(entries, RestoreTextures);
    }
}

void AddSkin(SceneGeometry& geometry, const SceneGeometryImage& record) {
    auto skin = std::make_unique<SceneSkin>();
    // A negative bone count would put the end of the range before its start; it is raised to 0 and
    // gives no matrices.
    skin->inverseBoneMatrices.assign(record.inverseBoneMatrices,
                                     record.inverseBoneMatrices + std::max(record.numBones, 0));
    skin->usedBoneCount = record.usedBoneCount;
    skin->usedBones.assign(record.usedBones, record.usedBones + record.usedBonesSize);
    geometry.SetSkin(std::move(skin));
}

SceneGeometry* BuildGeometry(SceneGeometryImage* record) {
    if (record == nullptr || record->built != nullptr) {
        return record != nullptr ? record->built : nullptr;
    }
    SceneGeometry* geometry = SceneGeometry::Create(record->header);
    // Elements that share the geometry find it here, and BuildElement reads this field to see
    // whether it is the first of them.
    record->built = geometry;
    geometry->flags = record->flags;
    // The geometry has its records from Create already, so the copy stops at the smaller count:
    // with 5 in the image and room for 3, 3 are copied. With fewer in the image, the rest stay as
    // Create made them.
    std::copy_n(record->records, std::min<size_t>(record->numRecords, geometry->records.size()),
                geometry->records.begin());
    geometry->data.assign(record->data, record->data + record->dataSize);
    AddMaterials(*geometry, {record->materials, record->numMaterials});
    if (record->hasSkin) {
        AddSkin(*geometry, *record);
    }
    return geometry;
}

void BuildMeshSet(SceneElement* element) {
    // Set even without a geometry and kept when the build fails, because its presence marks the
    // element as restored. A failure is only logged.
    element->meshSet = SceneMeshSet::Create();
    if (element->geometry != nullptr && !element->meshSet->StartBuild(*element->geometry)) {
        LogError("A mesh of a loaded image does not fit its data, its materials or its skin");
    }
}

void BuildElement(SceneElement* element) {
    if (IsRestored(element)) {
        return;
    }
    // Building the tree of its frame restores every element on the tree, this one too.
    SceneFrame* frame = BuildFrameOf(reinterpret_cast<SceneFrameImage*>(element->frame));
    // On the first visit to a tree, AttachObjects has called this function again for the same
    // element and finished it. Its pointers are then live objects, and going on would read them as
    // records. An element without a frame, or one whose tree was built before, continues below.
    if (IsRestored(element)) {
        return;
    }
    element->frame = frame;
    auto* geometry = reinterpret_cast<SceneGeometryImage*>(element->geometry);
    // Has to be read before BuildGeometry, which sets the field. The first element takes the
    // reference that comes with the new geometry and each later one adds its own, so three
    // elements make three references.
    const bool shared = geometry != nullptr && geometry->built != nullptr;
    element->geometry = BuildGeometry(geometry);
    if (shared) {
        element->geometry->AddRef(); // Each element holds a reference.
    }
    // The element only borrows the hierarchy; the frame that it is attached to owns it.
    element->skinHierarchy = BuildSkinHierarchy(reinterpret_cast<SceneSkinHierarchyImage*>(element->skinHierarchy));
    // The value is null if the callback was not a registered one when the image was written, and
    // what to do with null is left to the setter.
    element->SetRenderCallback(element->renderCallback);
    // Comes last: it needs the built geometry with its materials and skin, and from then on
    // IsRestored answers true.
    BuildMeshSet(element);
}

} // namespace

void SnapshotRestoreElementTextures(SceneElement* element) {
    if (element != nullptr) {
        BuildElement(element);
    }
}

void SnapshotRestoreTextures(SceneElementGroup* group) {
    if (group == nullptr) {
        return;
    }
    if (!IsRestored(group)) {
        // The frame comes first, as RestoreVisibility reads the model from it. If the tree has not
        // been built yet, this also restores the elements that hang on it.
        group->frame = BuildFrameOf(reinterpret_cast<SceneFrameImage*>(group->frame));
        RestoreVisibility(group);
    }
    // Reaches the elements that the frame's tree did not, such as one without a frame. For those
    // already restored the call returns at once, so restoring a group again does no harm.
    group->ForAllElements(SnapshotRestoreElementTextures);
}
