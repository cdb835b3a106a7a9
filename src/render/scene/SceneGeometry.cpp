#include "render/scene/SceneGeometry.h"

#include "display/pgl/StreamerQueues.h"

SceneGeometry* SceneGeometry::Create(const PackedMeshHeader& header) {
    auto* geometry = new SceneGeometry;
    geometry->header = header;
    geometry->records.resize(header.recordCount);
    geometry->data.resize(header.HasValidSize() ? header.totalSize - header.GetTableSize() : 0);
    return geometry;
}

void SceneGeometry::Destroy(SceneGeometry* geometry) {
    delete geometry;
}

void SceneGeometry::Release() {
    if (--refCount > 0) {
        return;
    }
    // Materials and textures are not locked, so they must not be left to the streamer thread.
    materials.Clear();
    if (pglGeometryReleaseQueue* queue = pglGeometryReleaseQueue::Get()) {
        queue->Push([this] { return IsIdle(); }, [this] { Destroy(this); });
    } else {
        Destroy(this);
    }
}

std::span<const uint8_t> SceneGeometry::GetRecordData(const PackedMeshRecord& record) const {
    // The header counts from its own start, and `data` begins after the records.
    const size_t fromHeader = size_t{header.dataOffset} + record.dataOffset;
    if (fromHeader < header.GetTableSize() || fromHeader - header.GetTableSize() > data.size()) {
        return {};
    }
    return std::span(data).subspan(fromHeader - header.GetTableSize());
}
