// How pickups show: they spin, flash coronas in the colour of what they offer, light the ground, and carry price
// and outfit texts; hidden packages, money and barrels have simpler glows of their own.
#include "gameplay/pickups/PickupSystem.h"

#include "base/FrameTimer.h"
#include "base/Random.h"
#include "control/camera/Camera.h"
#include "effects/WorldSprite.h"
#include "effects/marks/GroundShadows.h"
#include "effects/sky/CoronaList.h"
#include "effects/sky/DynamicLights.h"
#include "frontend/text/Text.h"
#include "frontend/text/TextPrinter.h"
#include "gameplay/Rampage.h"
#include "script/ScriptEngine.h"
#include "streaming/ModelIndices.h"
#include "streaming/modelinfo/SimpleModelInfo.h"
#include "world/Pools.h"
#include "world/collision/CollisionModel.h"
#include "world/objects/Object.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

using PS = CPickupSystem;
using E = ModelEntry;

// None leaves a pickup with its spin and text, Plain adds one star corona in a fixed colour, and
// Flashing adds the alternating coronas before the spin and four sparks after it.
enum class GlowClass : uint8_t { None, Plain, Flashing };

struct GlowColour {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
};

/// By colour index: a weapon type, 37 health, 38 armour.
constexpr GlowColour ColourOfIndex(int index) {
    if (index <= 1)
        return {128, 128, 128};
    if (index <= 11)
        return {97, 194, 247};
    if (index <= 16)
        return {27, 89, 130};
    if (index <= 18)
        return {149, 194, 24};
    if (index <= 21)
        return {45, 155, 90};
    if (index <= 25)
        return {255, 227, 79};
    if (index <= 27)
        return {254, 137, 0};
    if (index <= 29)
        return {249, 131, 215};
    if (index <= 33)
        return {164, 40, 178};
    if (index <= 36)
        return {69, 69, 69};
    if (index == 37)
        return {255, 100, 100};
    if (index == 38)
        return {128, 255, 128};
    return {100, 100, 255};
}

constexpr int kNumGlowColours = 40;
constexpr int kSpinScaledModelA = 290;
constexpr int kTiltedModel = 294;
constexpr float kSpinRate = 0.0030566407f; ///< Radians per ms, a turn in 2,048 ms.
constexpr float kSmallSpinScale = 1.2f;
constexpr float kTextRange = 14.0f;
constexpr float kTextLift = 1.2f;
// Chosen to match kTextRange: 14 * 18.214287 is 255, so text reaches zero alpha just where
// QueueText stops queueing it. Change the two together.
constexpr float kTextFade = 18.214287f;          ///< Alpha lost per unit of distance.
constexpr OwnerKey kKeyBase = OwnerKey{1} << 24; ///< Keys by the object's pool index, clear of the address keys.
constexpr OwnerKey kKeysPerObject = 16;

// Each object owns a block of 16 keys, so which must stay below 16: index 5 with which 8 gives the
// base plus 88. The flashing coronas use 0 and 1, the sparks 8 to 11 and the plain corona 9, which
// cannot meet a spark because an object has one glow class. A negative index counts as 0.
OwnerKey KeyOf(const CObject& object, int which) {
    const int32_t index = CPools::ObjectPool != nullptr ? CPools::ObjectPool->GetIndex(&object) : 0;
    return kKeyBase + static_cast<OwnerKey>(std::max(0, index)) * kKeysPerObject + static_cast<OwnerKey>(which);
}

// The pool index serves as an offset in milliseconds. In a 2,048 ms pulse, indices 0 and 512 are a
// quarter cycle apart, while neighbours are almost in step.
uint32_t PhaseOf(const CObject& object) {
    return CPools::ObjectPool != nullptr ? static_cast<uint32_t>(std::max(0, CPools::ObjectPool->GetIndex(&object)))
                                         : 0;
}

// The second object of a two-part weapon leads to the same record as the first. Slots of type None
// are skipped whatever their pointers hold.
CPickup* FindPickupOf(const CObject& object) {
    for (CPickup& pickup : PS::pickups) {
        if (pickup.type != ePickupType::None && (pickup.object == &object || pickup.secondObject == &object)) {
            return &pickup;
        }
    }
    return nullptr;
}

// Flashing is the fallback, so weapons, body armour and any model not listed here flash. A new
// pickup model that should not flash has to be added to one of the two lists.
GlowClass ClassOf(int model) {
    if (CModelIndices::IsAnyOf(model, {E::PickupAdrenaline, E::PickupCamera})) {
        return GlowClass::None;
    }
    if (CModelIndices::IsAnyOf(model, {E::PickupHealth, E::PickupBonus, E::PickupClothes, E::PickupMegaDamage,
                                       E::PickupRegenerator, E::PickupInvisible, E::PickupBribe, E::PickupInfo,
                                       E::PickupRampage, E::PickupPropertyLocked, E::PickupPropertyForSale,
                                       E::PickupRevenue, E::PickupSave, E::PickupGoodCar, E::PickupBadCar})) {
        return GlowClass::Plain;
    }
    return GlowClass::Flashing;
}

// For models that do not flash, the index decides just the text colour, since PlainCorona has a
// colour of its own.
int ColourIndexOf(int model) {
    if (CModelIndices::Is(model, E::PickupBodyArmour)) {
        return PS::kWeaponTypeArmour;
    }
    if (CModelIndices::IsAnyOf(model,
                               {E::PickupHealth, E::PickupBonus, E::PickupClothes, E::PickupMegaDamage,
                                E::PickupRegenerator, E::PickupInvisible, E::PickupAdrenaline, E::PickupCamera})) {
        return PS::kWeaponTypeHealth;
    }
    // The plain models not caught above, such as the bribe and save pickups, get index 0 and so
    // grey text.
    if (ClassOf(model) == GlowClass::Plain) {
        return 0;
    }
    // A model that is no weapon comes back as type 0 and flashes in grey.
    return std::clamp(PS::WeaponTypeOfModel(model), 0, kNumGlowColours - 1);
}

// Fractions are cut off: {97, 194, 247} at 0.45 becomes {43, 87, 111}. The factor must lie between
// 0 and 1, because a product above 255 does not fit the byte it is converted to.
RgbaColour Scaled(const GlowColour& colour, float factor, uint8_t alpha = 255) {
    return {static_cast<uint8_t>(static_cast<float>(colour.red) * factor),
            static_cast<uint8_t>(static_cast<float>(colour.green) * factor),
            static_cast<uint8_t>(static_cast<float>(colour.blue) * factor), alpha};
}

void Corona(OwnerKey key, RgbaColour colour, const CVector& at, CoronaTexture texture, float size, float distance,
            float nearBias) {
    CoronaRequest request;
    request.owner = key;
    request.colour = colour;
    request.position = at;
    request.size = -size; // Not scaled by the time of day.
    request.drawDistance = distance;
    request.nearBias = nearBias;
    CCoronaList::RegisterCorona(request, texture);
}

void LightPool(OwnerKey key, const CVector& at, RgbaColour colour) {
    ShadowShape shape;
    shape.type = ShadowType::LightPool;
    shape.texture = CGroundShadows::GetTexture(ShadowTexture::Headlight);
    shape.position = at;
    shape.front = {2.0f, 0.0f};
    shape.side = {0.0f, -2.0f};
    shape.colour = colour;
    shape.depth = 4.0f;
    shape.scale = 1.0f;
    CGroundShadows::StoreShadow(key, shape, {.drawDistance = 40.0f});
}

// Of the eight steps, 4 to 7 are lit and 3 flickers, lit on about three calls in four. The random
// number is drawn in step 3 alone, so the number of draws depends on the phase.
bool PhaseLit(uint32_t phase) {
    return phase >= 4 || (phase == 3 && (Random_Next() & 3) != 0);
}

// Two coronas run through the same cycle of eight 512 ms steps, the second one step behind the
// first. Counting in the first one's steps, the first is lit from 4 to 7 and flickers in 3, the
// second is lit from 5 through 0 and flickers in 4, and both are dark in 1 and 2. A taken amount
// keeps both dark.
void FlashCoronas(const CObject& object, const CVector& at, const GlowColour& colour) {
    const uint32_t now = CFrameTimer::gameTime;
    const bool taken = object.objectFlags.Test(ObjectFlag::PickupAmountTaken);
    const bool litA = !taken && PhaseLit((now >> 9) & 7);
    if (litA) {
        Corona(KeyOf(object, 0), Scaled(colour, 0.45f), at, CoronaTexture::Hexagon, 0.76f, 65.0f, -0.4f);
        LightPool(KeyOf(object, 0), at, Scaled(colour, 0.3f));
        const CVector light{static_cast<float>(colour.red) / 256.0f, static_cast<float>(colour.green) / 256.0f,
                            static_cast<float>(colour.blue) / 256.0f};
        // The random term runs from 0 to 1.5 in steps of 0.1, so the argument jitters between 3.0
        // and 4.5 on each call.
        CDynamicLights::AddLight(LightType::Point, at, {}, 3.0f + 0.1f * static_cast<float>(Random_Next() & 15), light,
                                 LightGlow::None, true);
    } else {
        // The dark phase still registers a corona under the same key, black and smaller, instead
        // of leaving the key out.
        Corona(KeyOf(object, 0), {0, 0, 0, 255}, at, CoronaTexture::Hexagon, 0.57f, 65.0f, 1.5f);
    }
    // The second phase's flicker is drawn after the first corona's light, which keeps the random sequence.
    const bool litB = !taken && PhaseLit(((now >> 9) + 7) & 7);
    if (litB) {
        Corona(KeyOf(object, 1), Scaled(colour, 0.55f), at, CoronaTexture::Hexagon, 0.6f, 65.0f, -0.4f);
        // One pool is enough while both are lit. The second corona lights the ground itself just
        // in step 0, when the first has already gone dark.
        if (!litA) {
            LightPool(KeyOf(object, 1), at, Scaled(colour, 0.25f));
        }
    } else {
        Corona(KeyOf(object, 1), {0, 0, 0, 255}, at, CoronaTexture::Hexagon, 0.45f, 65.0f, 1.5f);
    }
}

// Appends one entry to the queue that DrawMessages prints and empties. Every reason to give up is
// checked before a slot is taken, so no half-filled message is left behind.
void QueueText(const CObject& object, int model, int colourIndex) {
    const bool wantsText = object.objectFlags.Test(ObjectFlag::PickupInShop) ||
                           object.objectFlags.Test(ObjectFlag::PickupSoldOut) || object.outfitNumber != 0 ||
                           object.displayedAmount != 0;
    // With the queue full, further texts are dropped until DrawMessages has run.
    if (!wantsText || PS::numMessages >= PS::kNumMessages) {
        return;
    }
    const CVector at = object.GetPosition();
    // Height is ignored, so a pickup directly above or below the camera counts as near.
    const float distance = Distance2D(gCamera.GetPosition(), at);
    if (distance >= kTextRange) {
        return;
    }
    const auto projection = CWorldSprite::ProjectToScreen({at.x, at.y, at.z + kTextLift}, true);
    if (!projection) {
        return;
    }
    CPickupMessage& message = PS::messages[static_cast<size_t>(PS::numMessages++)];
    message.x = projection->position.x;
    message.y = projection->position.y;
    message.sizeX = projection->scale.x;
    message.sizeY = projection->scale.y;
    // The weapon type and the colour index may differ: adrenaline has the armour type here but the
    // health colour. DrawMessages decides by the weapon type whether a price can be shown.
    message.weaponType = PS::WeaponTypeOfModel(model);
    const GlowColour colour = ColourOfIndex(colourIndex);
    message.red = colour.red;
    message.green = colour.green;
    message.blue = colour.blue;
    // At 7 units the alpha is 255 - 127.5, cut to 127.
    message.alpha = static_cast<uint8_t>(std::clamp(255.0f - kTextFade * distance, 0.0f, 255.0f));
    // Bit 0 makes DrawMessages print the stock text in place of a price.
    message.flags = object.objectFlags.Test(ObjectFlag::PickupSoldOut) ? 1 : 0;
    message.outfit = object.outfitNumber;
    message.amount = object.displayedAmount;
}

/// The larger of the model's x and y extents; 0 without a collision model.
CVector ModelExtent(const CObject& object) {
    return object.GetColModel().boundingBox.Size();
}

/// False, with the object left as it stands, for a model without extent in x and y.
bool Spin(CObject& object, const CPickup& pickup) {
    const CVector size = ModelExtent(object);
    const float extent = std::max(size.x, size.y);
    // Written as a negated comparison so that a NaN extent is refused too. The test also keeps the
    // division below from meeting zero.
    if (!(extent > 0.0f)) {
        return false;
    }
    const int model = object.modelIndex;
    // Small models are enlarged part of the way to an extent of 1.2. An extent of 0.6 gives 1 +
    // 0.6 * (2 - 1) = 1.6, and from 1.2 upward the scale stays 1.
    const float s = model == kSpinScaledModelA || model == kTiltedModel
                        ? kSmallSpinScale
                        : 1.0f + 0.6f * (std::max(1.2f / extent, 1.0f) - 1.0f);
    // The mask restarts the angle every 2,048 ms, after nearly a full turn, and keeps the value
    // converted to float small.
    const float a = static_cast<float>(CFrameTimer::gameTime & 2047) * kSpinRate;
    const CVector right{s * std::cos(a), s * std::sin(a), 0.0f};
    const CVector forward{-s * std::sin(a), s * std::cos(a), 0.0f};
    const CVector up{0.0f, 0.0f, s};
    // Takes coordinates given in the spinning frame to world directions, with the scale included.
    const auto spun = [&](float x, float y, float z) { return right * x + forward * y + up * z; };
    // This model has a fixed tilt that is carried round by the spin, so each of its axes goes
    // through spun.
    if (model == kTiltedModel) {
        object.matrix.right = spun(0.86749476f, -0.05482981f, 0.49441537f);
        object.matrix.forward = spun(0.018512577f, 0.9967768f, 0.078058906f);
        object.matrix.up = spun(-0.49710178f, -0.058562785f, 0.8657137f);
        // Starts from the record's position, not the object's own, so the offset circles the
        // pickup and does not add up from call to call. With the scale of 1.2, the 0.829 becomes
        // about 0.995 units.
        object.SetPosition(pickup.position + spun(0.829f, -0.001f, 0.226f));
    } else {
        object.matrix.right = right;
        object.matrix.forward = forward;
        object.matrix.up = up;
    }
    // Comes after the matrix and position are final, so that the render frame gets this call's
    // turn.
    object.UpdateRenderFrame();
    return true;
}

/// Four sparks from the model's origin out along its longer axis, one extent long.
void SmallCoronas(const CObject& object, const GlowColour& colour) {
    const CVector size = ModelExtent(object);
    const bool alongX = size.x > size.y;
    for (int k = 0; k < 4; ++k) {
        // For an extent of 0.9 the sparks sit at 0, 0.3, 0.6 and 0.9. TransformPoint then applies
        // the matrix that Spin has just written, so they turn and scale with the model.
        const float along = static_cast<float>(k) / 3.0f * (alongX ? size.x : size.y);
        const CVector local = alongX ? CVector{along, 0.0f, 0.0f} : CVector{0.0f, along, 0.0f};
        Corona(KeyOf(object, 8 + k), Scaled(colour, 0.15f), object.matrix.TransformPoint(local), CoronaTexture::Star,
               1.0f, 65.0f, -0.5f);
    }
}

void PlainCorona(const CObject& object) {
    CoronaRequest request;
    request.owner = KeyOf(object, 9);
    request.colour = {82, 94, 150, 255};
    request.position = object.GetPosition();
    request.size = -1.2f;
    request.drawDistance = 50.0f;
    request.nearBias = 1.5f;
    request.reflection = true;
    request.trail = true;
    CCoronaList::RegisterCorona(request, CoronaTexture::Star);
}

/// A pulsing glow about a simple pickup-like object, and a turn of it about the vertical axis.
void SimpleGlow(CObject& object, float range, float pulse, RgbaColour (*colourOf)(float), float size,
                float drawDistance, float spin) {
    const CVector at = object.GetPosition();
    const float d = Distance(gCamera.GetPosition(), at);
    // Out of range no light or corona is registered, but the turn below goes on. Inside it, range
    // - d is positive, so the intensity grows as the camera comes closer.
    if (d < range) {
        const RgbaColour colour = colourOf((range - d) * pulse);
        LightPool(KeyOf(object, 0), at, colour);
        Corona(KeyOf(object, 0), colour, at, CoronaTexture::Hexagon, size, drawDistance, 1.5f);
    }
    object.matrix.right = {std::cos(spin), std::sin(spin), 0.0f};
    object.matrix.forward = {-std::sin(spin), std::cos(spin), 0.0f};
    object.matrix.up = {0.0f, 0.0f, 1.0f};
}

// The clamp comes before the conversion because a float outside the byte's range has no defined
// result.
uint8_t Level(float intensity) {
    return static_cast<uint8_t>(std::clamp(intensity, 0.0f, 255.0f));
}

} // namespace

// Runs in a fixed order: the flashing coronas and the text need no extent and come first, then the
// spin writes the matrix, and last come the glows that read the object's matrix or position. An
// object that belongs to no pickup is left untouched.
void CPickupSystem::PreRenderGlow(CObject& object) {
    CPickup* pickup = FindPickupOf(object);
    if (pickup == nullptr) {
        return;
    }
    // The record's model decides glow and text for both parts of a weapon, while Spin looks at the
    // model of the object it turns.
    const int model = pickup->ModelIndex();
    if (CModelIndices::Is(model, E::PickupRampage)) {
        // A rampage pickup is switched off while a mission or a rampage runs, and then neither glows nor spins.
        object.flags.Set(EntityFlag::NotDrawn, CScriptEngine::IsOnMission() || CRampage::IsRunning());
        if (object.flags.Test(EntityFlag::NotDrawn)) {
            return;
        }
    }
    const GlowClass glow = ClassOf(model);
    const int colourIndex = ColourIndexOf(model);
    const GlowColour colour = ColourOfIndex(colourIndex);
    if (glow == GlowClass::Flashing) {
        // Uses the record's position, so these coronas stay at the centre while a tilted model
        // circles it.
        FlashCoronas(object, pickup->position, colour);
    }
    QueueText(object, model, colourIndex);
    // A model without extent in x and y neither spins nor gets the coronas that follow the spin.
    if (!Spin(object, *pickup)) {
        return;
    }
    if (glow == GlowClass::Flashing) {
        SmallCoronas(object, colour);
    } else if (glow == GlowClass::Plain) {
        PlainCorona(object);
    }
}

// The brightness peaks at 14 * 18.214287 = 255 with the camera on the package, and sinks to about
// 0 in every 2,048 ms pulse. The turn takes 4,096 ms and leaves the pool index out, so all
// packages face the same way.
void CPickupSystem::GlowPackage(CObject& object) {
    const uint32_t now = CFrameTimer::gameTime;
    const float pulse =
        18.214287f * (0.5f + 0.5f * std::sin(static_cast<float>((now + PhaseOf(object)) & 2047) * 0.0030664064f));
    SimpleGlow(
        object, 14.0f, pulse,
        [](float i) {
            return RgbaColour{Level(i), Level(i), Level(i), 255};
        },
        0.6f, 40.0f, static_cast<float>(now & 4095) * 0.0015283204f);
}

// The pulse swings between 0.32 and 1.6 and so does not go fully dark: right at the object the
// green level moves between 6 and 32, once every 1,024 ms.
void CPickupSystem::GlowMoneyObject(CObject& object) {
    const uint32_t now = CFrameTimer::gameTime;
    const float pulse =
        3.2f * (0.3f + 0.2f * std::sin(static_cast<float>((now + PhaseOf(object)) & 1023) * 0.0061328127f));
    SimpleGlow(
        object, 20.0f, pulse,
        [](float i) {
            return RgbaColour{0, Level(i), 0, 255};
        },
        0.4f, 40.0f, static_cast<float>(now & 2047) * 0.0030566407f);
}

// The red level peaks at 20 * 3.2 = 64 right at the object and falls to about 0, in a 512 ms
// pulse.
void CPickupSystem::GlowBarrelObject(CObject& object) {
    const uint32_t now = CFrameTimer::gameTime;
    const float pulse =
        3.2f * (0.5f + 0.5f * std::sin(static_cast<float>((now + PhaseOf(object)) & 511) * 0.012265625f));
    SimpleGlow(
        object, 20.0f, pulse,
        [](float i) {
            return RgbaColour{Level(i), 0, 0, 255};
        },
        0.6f, 60.0f, static_cast<float>(now & 1023) * 0.0061132815f);
}

// A non-zero amount wins, then the price or stock text of a weapon, then an outfit name. An entry
// that fits none, such as health with no amount, prints nothing.
void CPickupSystem::DrawMessages() {
    for (int i = 0; i < numMessages; ++i) {
        const CPickupMessage& message = messages[static_cast<size_t>(i)];
        char ascii[16] = {};
        const TextChar* text = nullptr;
        TextChar buffer[16] = {};
        if (message.amount != 0) {
            std::snprintf(ascii, sizeof(ascii), "$%d", message.amount);
        } else if (message.outfit == 0 && message.weaponType != kWeaponTypeHealth &&
                   message.weaponType != kWeaponTypeArmour) {
            // This is reached for sold-out pickups because DisplayedAmount gives 0 for them.
            if ((message.flags & 1) != 0) {
                text = CText::LookupGlobal("STOCK");
            } else {
                std::snprintf(ascii, sizeof(ascii), "$%d", PickupTables::ShopPrice(message.weaponType));
            }
        } else if (message.outfit >= 1 && message.outfit <= 13) {
            std::snprintf(ascii, sizeof(ascii), "OUTFT%d", message.outfit);
            text = CText::LookupGlobal(ascii);
            // Outfit 5 looks up OUTFT5. The key is then emptied so that the conversion below does
            // not replace the text found with the key itself.
            ascii[0] = '\0';
        }
        if (ascii[0] != '\0') {
            TextString::FromAscii(ascii, buffer);
            text = buffer;
        }
        if (text == nullptr) {
            continue;
        }
        CTextPrinter::SetPropOn();
        CTextPrinter::SetCentreOn();
        CTextPrinter::SetCentreSize(640.0f);
        CTextPrinter::SetBackgroundOff();
        // The text shrinks with distance but is not enlarged: a projected size of 15 gives 0.5,
        // and 30 or more gives 1.
        CTextPrinter::SetScale(std::min(message.sizeX / 30.0f, 1.0f), std::min(message.sizeY / 30.0f, 1.0f));
        CTextPrinter::SetColour({message.red, message.green, message.blue, message.alpha});
        CTextPrinter::SetFontStyle(FontStyle::Standard);
        CTextPrinter::PrintString(text, message.x, message.y);
    }
    // Emptying the queue makes room for the next round of QueueText calls. Without it the texts
    // would pile up to the limit and new ones would be refused.
    numMessages = 0;
}
