/*
 * Starts and stops the stores that models live in, and builds small scene trees by hand. The
 * fixture's constructor must have run before a test adds models to the stores. AddMesh builds on
 * NewElement, and hangs its frame in a tree made with NewGroup and AddFrame.
 */
#include "support/ModelFixture.h"

#include "render/scene/SceneElementGroup.h"
#include "render/scene/SceneFrame.h"
#include "render/scene/SceneGeometry.h"
#include "streaming/ModelIndices.h"
#include "streaming/TexDictionaryPool.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/VehicleModelInfo.h"

namespace test {

ModelFixture::ModelFixture() {
    CTexDictionaryPool::Init();
    CModelIndices::Allocate();
    CModelInfoStore::Init();
    CVehicleModelInfo::InitColourBlock();
}

ModelFixture::~ModelFixture() {
    // The models go before the texture dictionaries, the reverse of the order in which they were
    // started.
    CModelInfoStore::Shutdown();
    CTexDictionaryPool::Shutdown();
}

SceneElementGroup* NewGroup() {
    SceneElementGroup* group = SceneElementGroup::Create();
    group->frame = SceneFrame::Create();
    return group;
}

SceneFrame* AddFrame(SceneFrame* parent, std::string_view name, const CVector& position) {
    SceneFrame* frame = SceneFrame::Create();
    frame->name = name;
    frame->localMatrix.position = position;
    parent->AddChild(frame);
    return frame;
}

SceneElement* NewElement(const RgbaColour& colour) {
    SceneMaterial* material = SceneMaterial::Create();
    material->SetColour(colour);
    SceneGeometry* geometry = SceneGeometry::Create({});
    geometry->materials.Append(material);
    // Gives up the local reference once the geometry has the material; the geometry is handed to
    // the element in the same way below.
    material->Release();

    SceneElement* element = SceneElement::Create();
    element->SetGeometry(geometry);
    geometry->Release();
    element->SetFrame(SceneFrame::Create());
    return element;
}

SceneElement* AddMesh(SceneElementGroup* group, SceneFrame* parent, std::string_view name, const RgbaColour& colour) {
    SceneElement* element = NewElement(colour);
    element->GetFrame()->name = name;
    // The element is tied in twice: its frame into the tree, which places it, and the element
    // itself into the group.
    parent->AddChild(element->GetFrame());
    group->AddElement(element);
    return element;
}

} // namespace test
