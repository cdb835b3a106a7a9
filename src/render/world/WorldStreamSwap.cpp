// How a set of chunks that has been read becomes the one that is drawn.

#include "base/ByteReader.h"
#include "control/camera/Camera.h"
#include "display/pgl/WorldMeshCache.h"
#include "frontend/hud/Radar.h"
#include "render/world/WorldStaticGeometry.h"
#include "render/world/WorldStream.h"
#include "streaming/ResourceStreamer.h"

#include <map>

namespace {

template <typename Visitor>
void ForAllResources(const WorldCellSet& set, Visitor visit) {
    for (const WorldPiece& piece : set.pieces) {
        for (const WorldPiece::Resource& resource : piece.resources) {
            visit(resource);
        }
    }
}

void InstallRadarTile(std::vector<uint8_t>& block) {
    RelocBlobHeader header;
    ByteReader(block).ReadBytes(&header, sizeof(header));
    if (header.version < CRadar::tiles.size()) {
        CResourceStreamer::InstallTexDictionaryBlob(block, CRadar::tiles[header.version].dictionarySlot, false);
    }
}

/// Works the model's own placement back out of an instance, whose matrix also scales and offsets the packed mesh.
void PlaceSlot(WorldSlot& slot, const WorldInstance& instance, const WorldCell& cell, const CVector& pivot) {
    const CMatrix stored = instance.GetMatrix();
    slot.scale = {stored.right.Length(), stored.forward.Length(), stored.up.Length(), 1.0f};

    CMatrix& placement = slot.placement;
    placement.right = stored.right.NormalisedOr({1.0f, 0.0f, 0.0f});
    placement.forward = stored.forward.NormalisedOr({0.0f, 1.0f, 0.0f});
    placement.up = stored.up.NormalisedOr({0.0f, 0.0f, 1.0f});
    placement.position = stored.position + CVector(cell.GetCentre(), 0.0f) - placement.RotateVector(pivot);

    slot.sphereCentre = placement.InverseTransformPoint(instance.sphere.GetCentre());
    slot.sphereRadius = instance.sphere.GetRadius();
    slot.placed = true;
}

} // namespace

void cWorldStream::PromotePending() {
    for (std::vector<uint8_t>& block : read.loadedTiles) {
        InstallRadarTile(block);
    }
    read = {};
    std::swap(next, pending);
}

void cWorldStream::ActivateNext() {
    if (!IsRunning()) {
        return;
    }
    if (next.IsEmpty()) {
        gCamera.BeginFade(eFadeDirection::ToColour, 0.0f);
        // The reload has failed; left set, this would stop the stream for good.
        areaLoadForced = areaLoadForced && !IsIdle();
        return;
    }
    std::swap(current, next);
    for (const WorldInstance& instance : next.GetInstances()) {
        RequestGeometry(instance.resourceId, true);
    }

    if (ShouldCrossFade()) {
        // A fade that is under way is mirrored, so that the picture does not jump.
        fade = fade > 0 ? 2 * kFadeMiddle - fade : kFadeStart;
    } else {
        ReleaseStaleModels();
        fade = kFadeOver;
    }
    PublishResources();
    ShowInstances();
    PlaceSlots();
}

bool cWorldStream::ShouldCrossFade() const {
    return !next.IsEmpty() && !areaLoadForced && !swapping && gCamera.FadeState() != eFadeState::Solid &&
           !gCamera.HadJumpCut();
}

/// Takes the next set's resources out of the table, unless the current set has its own copies there.
void cWorldStream::ReleaseStaleModels() {
    ForAllResources(next, [this](const WorldPiece::Resource& resource) {
        if (directory->resources[resource.id].data() == resource.data.data()) {
            directory->resources[resource.id] = {};
        }
    });
}

/// Enters the current set's resources in the table. Those of a set that fades out stay, where it alone has them.
void cWorldStream::PublishResources() {
    const auto enter = [this](const WorldPiece::Resource& resource) {
        directory->resources[resource.id] = resource.data;
    };
    if (fade > 0) {
        ForAllResources(next, enter);
    }
    ForAllResources(current, enter);
}

void cWorldStream::ShowInstances() {
    const Selections selections = GetSelections();
    std::map<uint16_t, bool> hiddenById;
    for (const WorldInstanceCondition& entry : directory->conditions) {
        hiddenById[entry.instanceId] =
            entry.condition.selector == WorldCondition::kConstant || !selections.Holds(entry.condition);
    }

    for (WorldInstance& instance : current.GetInstances()) {
        if (directory->resources[instance.resourceId].empty()) {
            instance.SetHidden(true);
            continue;
        }
        RequestGeometry(instance.resourceId, true);
        const auto verdict = hiddenById.find(instance.GetId());
        instance.SetHidden(verdict != hiddenById.end() && verdict->second);
    }
}

void cWorldStream::PlaceSlots() {
    for (const WorldInstance& instance : current.GetInstances()) {
        const uint16_t id = instance.GetId();
        if (id >= kNumWorldSlots) {
            continue;
        }
        WorldSlot& slot = slots[id];
        if (!slot.placed) {
            PlaceSlot(slot, instance, current.cell, directory->slotPivots[id]);
        }
        if (!slot.driven) {
            slot.drawn = slot.placement;
            slot.drawn.WriteAttached();
        }
    }
}

WorldStaticGeometry* cWorldStream::RequestGeometry(uint16_t resourceId, bool keep) {
    pglWorldMeshCache* cache = pglWorldMeshCache::Get();
    if (cache == nullptr || !directory || resourceId >= directory->resources.size()) {
        return nullptr;
    }
    const uint64_t key = static_cast<uint64_t>(level) << 32 | resourceId;
    pglModelData source;
    if (!cache->Holds(key)) {
        source = WorldStaticGeometry::CopySource(directory->resources, resourceId);
        if (!source.owner) {
            return nullptr;
        }
    }
    return static_cast<WorldStaticGeometry*>(cache->Acquire(key, source, keep, false));
}
