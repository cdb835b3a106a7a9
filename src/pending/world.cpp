#include "world/collision/BuiltinModels.h"
#include "world/collision/CollisionModel.h"

CCollisionModel::~CCollisionModel() = default;

void CCollisionModel::WriteImage(cRelocBlobWriter&, bool) {}

CCollisionModel& GetBuiltinCollisionModel(BuiltinCollision) {
    static CCollisionModel model;
    return model;
}

bool IsBuiltinCollisionModel(const CCollisionModel*) {
    return false;
}
