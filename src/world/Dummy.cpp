/*
 * Keeps dummies in their own pool and in the sector lists, and writes them to a relocatable image.
 * Destruction also takes a dummy out of its sectors.
 */
#include "world/Dummy.h"

#include "base/RelocBlobWriter.h"
#include "world/Pools.h"

namespace {

const cClassPrototype& kPrototype = cClassPrototypeRegistry::Register<CDummy>("CDummy");

} // namespace

CDummy::CDummy() {
    type = EntityType::Dummy;
}

CDummy::~CDummy() {
    sectorLinks.Unlink();
}

void* CDummy::operator new(size_t) noexcept {
    return CPools::DummyPool->New();
}

void CDummy::operator delete(void* record) noexcept {
    CPools::DummyPool->Delete(record);
}

bool CDummy::IsValidPoolEntry(const CEntity* entity) {
    // The pool is asked first, so the links are not read from a freed slot.
    return CPools::DummyPool->IsRecordInUse(entity) && !static_cast<const CDummy*>(entity)->sectorLinks.IsEmpty();
}

bool CDummy::LinkIntoSectors() {
    // The bounds come from the model and the placement, so both must be set before linking.
    return sectorLinks.Link(*this, Bounds2D());
}

void CDummy::UnlinkFromSectors() {
    sectorLinks.Unlink();
}

void CDummy::WriteToImage(cRelocBlobWriter& writer) {
    writer.AddObject(this, sizeof(CDummy), alignof(CDummy));
    writer.AddVtableFixup(this, kPrototype);
    WriteEntryListPointer(writer);
}

void CDummy::WriteEntryListPointer(cRelocBlobWriter& writer) {
    writer.AddPointer(&sectorLinks.first);
}
