/*
 * Builds the dummy that takes an object's place and writes such dummies into an image, with a
 * vtable fixup against the registered prototype.
 */
#include "world/objects/DummyObject.h"

#include "base/RelocBlobWriter.h"
#include "world/objects/Object.h"

namespace {

const cClassPrototype& kPrototype = cClassPrototypeRegistry::Register<CDummyObject>("CDummyObject");

} // namespace

static_assert(sizeof(CDummyObject) == sizeof(CDummy), "Both live in the dummy pool");

CDummyObject::CDummyObject(CObject& object) {
    CEntity::SetModelIndexNoInstance(object.modelIndex);
    // Attached here and then detached there, so that the two do not end up sharing one render
    // object.
    AttachRenderObject(object.renderObject);
    object.DetachRenderObject();
    level = object.level;
    areaCode = object.areaCode;
}

void CDummyObject::WriteToImage(cRelocBlobWriter& writer) {
    writer.AddObject(this, sizeof(CDummyObject), alignof(CDummyObject));
    writer.AddVtableFixup(this, kPrototype);
    WriteEntryListPointer(writer);
}
