// Glows that the script draws, frame by frame, at a point of its choosing.

#include "base/Convert.h"
#include "effects/sky/CoronaList.h"
#include "script/CommandTable.h"
#include "script/commands/Topics.h"
#include "world/WorldGrid.h"

#include <bit>

namespace {

constexpr size_t kNumCoronaTextures = ToUnderlying(CoronaTexture::Streak) + 1;
/// No flare, or one of the two flare sets.
constexpr size_t kNumFlareKinds = 3;
/// A corona put on the ground hovers this far above it.
constexpr float kCoronaLift = 0.1f;
constexpr float kCoronaDrawDistance = 450.0f;
constexpr float kCoronaNearBias = 1.5f;

/// The variable that holds x tells this corona from the others, so that drawing it again next frame renews it.
void DrawCorona(int32_t& x, float y, float z, float size, ScriptIndex<kNumCoronaTextures> texture,
                ScriptIndex<kNumFlareKinds> flare, uint8_t red, uint8_t green, uint8_t blue) {
    CVector position{std::bit_cast<float>(x), y, z, 1.0f};
    if (!position.IsFinite()) {
        return;
    }
    if (position.z <= kScriptGroundZ) {
        position.z = CWorldGrid::GroundHeightAt(position.x, position.y) + kCoronaLift;
    }
    const CoronaRequest request{.owner = OwnerKeyOf(&x),
                                .colour = {red, green, blue, 255},
                                .position = position,
                                .flareType = static_cast<uint8_t>(flare.value),
                                .size = -size,
                                .drawDistance = kCoronaDrawDistance,
                                .angle = 0.0f,
                                .nearBias = kCoronaNearBias,
                                .reflection = true};
    CCoronaList::RegisterCorona(request, static_cast<CoronaTexture>(texture.value));
}

} // namespace

void AddCoronaCommands(ScriptCommandTable& table) {
    table.Add(596, "DrawCorona", DrawCorona);
}
