/*
 * Holds the one resource table and hands out its slots; requests and flag changes leave it
 * untouched.
 */
#include "streaming/ResourceStreamer.h"

CResourceTable& CResourceStreamer::GetTable() {
    // Built on the first call, so code that runs during static initialisation can use it too.
    static CResourceTable table;
    return table;
}

const CResourceSlot& CResourceStreamer::GetSlot(int resource) {
    // A number that is no resource gets slot 0, so the reference always points into the table.
    return GetTable().slots[IsResourceNumber(resource) ? resource : 0];
}

void CResourceStreamer::RequestResource(int, ResourceFlags) {}

void CResourceStreamer::ClearKeepFlag(int, ResourceFlag) {}

bool CResourceStreamer::LoadAllRequested(bool) {
    return true;
}
