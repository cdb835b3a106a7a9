/*
 * Names a level's files, and converts an instance's placement between a CMatrix and sixteen stored
 * floats, four to a row.
 */
#include "render/world/LevelFormat.h"

#include "host/LevelState.h"
#include "world/ZoneTable.h"

std::string GetLevelFileName(int32_t level, std::string_view extension) {
    if (level < kLevelIndustrial || level > kLevelUnderground) {
        return {};
    }
    return std::string("Models/").append(GetLevelName(level)).append(extension);
}

// Leaves out the fourth float of each row and puts 1 into the position's.
CMatrix WorldInstance::GetMatrix() const {
    const std::array<float, 16>& m = GetRows();
    return {{m[0], m[1], m[2]}, {m[4], m[5], m[6]}, {m[8], m[9], m[10]}, {m[12], m[13], m[14], 1.0f}};
}

// Writes only the instance's own matrix; while an override is set, GetMatrix goes on returning
// that.
void WorldInstance::SetMatrix(const CMatrix& placement) {
    auto out = matrix.begin();
    for (const CVector* row : {&placement.right, &placement.forward, &placement.up, &placement.position}) {
        *out++ = row->x;
        *out++ = row->y;
        *out++ = row->z;
        *out++ = row == &placement.position ? 1.0f : 0.0f;
    }
}
