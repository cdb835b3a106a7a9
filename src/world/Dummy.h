#pragma once

#include "world/Entity.h"
#include "world/Sector.h"

#include <cstddef>

class cRelocBlobWriter;

/// Stands in for an object until the player comes near enough to need the real one.
class CDummy : public CEntity {
public:
    CDummy();
    ~CDummy() override;

    /// Null when the pool is full.
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* record) noexcept;

    /// Whether the entity is a dummy that its pool has handed out and that is linked into the sectors.
    static bool IsValidPoolEntry(const CEntity* entity);

    bool LinkIntoSectors() override;
    void UnlinkFromSectors() override;

    virtual void WriteToImage(cRelocBlobWriter& writer);

    CSectorLinks sectorLinks; ///< The sector lists it is in.

protected:
    void WriteEntryListPointer(cRelocBlobWriter& writer);
};
