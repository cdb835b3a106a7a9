// The summary at the top right: weapon and ammunition, money, health and armour, wanted stars and the clock.
#include "audio/SoundFrontEnd.h"
#include "base/Convert.h"
#include "base/FrameTimer.h"
#include "effects/GameClock.h"
#include "frontend/hud/HudLayout.h"
#include "frontend/hud/HudPasses.h"
#include "frontend/hud/HudRenderer.h"
#include "frontend/menus/Options.h"
#include "frontend/text/TextPrinter.h"
#include "gameplay/Rampage.h"
#include "gameplay/weapons/WeaponData.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

namespace {

using Hud = CHudRenderer;

enum HudSpriteSlot : int {
    kSpareWeaponIcon = 69,
    kArmourEmpty = 57,
    kHealthEmpty = 58,
    kNumberAtlas = 59,
    kArmourFull = 60,
    kHealthFull = 61,
    kBarOutline = 62,
};

// A character code that stands for a star within a glyph string; GlyphOf turns it into kStarGlyph.
// That both are 22 is not relied on.
constexpr char kStarCode = 22;
constexpr int kStarGlyph = 22;
constexpr int kSeparatorGlyph = 10;
// The atlas holds two sets of digits: glyphs 0 to 9 with separator 10, then 11 to 20 with
// separator 21.
constexpr int kAltDigitBase = 11;
constexpr int kAltSeparatorGlyph = 21;
constexpr int kAtlasColumns = 8;
constexpr float kCellWidth = 0.1245f;
constexpr float kCellHeight = 0.26333335f;
constexpr RgbaColour kGoldStar{192, 155, 54, 255};
constexpr RgbaColour kBlueStar{62, 141, 188, 255};
// Serves twice: a reserve of this size or more hides the ammunition in ShowsAmmunition, and
// DrawAmmunition caps its numbers with it.
constexpr int32_t kMaxReserve = 9999;
constexpr uint32_t kRecentChangeMs = 2000;
constexpr int kNumStarSlots = 6;
constexpr int kLowHealth = 10;
constexpr int16_t kBarFlashFrames = 50;
constexpr uint8_t kNormalMaximum = 100;
constexpr uint8_t kLargeBonusMaximum = 125;

RgbaColour White() {
    return {255, 255, 255, Hud::hudAlpha};
}

HudArea Summary() {
    return GetHudArea(HudAreaKind::Summary);
}

// The unsigned subtraction stays right when the timer wraps round. At a game time of 5000 a change
// at 3000 still counts and one at 2999 does not; a time in the future wraps to a huge difference
// and fails.
bool WithinChangeWindow(uint32_t time) {
    return CFrameTimer::gameTime - time <= kRecentChangeMs;
}

/// A time of 0 means that the armour has never been hit.
bool RecentlyHit(uint32_t time) {
    return time != 0 && WithinChangeWindow(time);
}

// ---- Weapon and ammunition ----

int WeaponIconSlot(const CWeaponSlot& weapon) {
    const WeaponType type = weapon.type;
    if (type == WeaponType::DetonateGrenade || CWeaponData::Get(type).modelId < 1) {
        return type == WeaponType::Unarmed ? 0 : kSpareWeaponIcon;
    }
    return static_cast<int>(type);
}

void PrintNumber(int32_t value, float x, float y) {
    // Sixteen characters hold any int32_t: the longest, -2147483648, takes eleven and the
    // terminator.
    std::array<char, 16> digits = {};
    std::snprintf(digits.data(), digits.size(), "%d", value);
    std::array<TextChar, 16> text = {};
    TextString::FromAscii(digits.data(), text);
    CTextPrinter::PrintString(text.data(), x, y);
}

bool ShowsAmmunition(const CWeaponSlot& weapon) {
    const WeaponType type = weapon.type;
    // The reserve must be 9998 or less. With 10016 rounds in all and 17 in the clip it is 9999,
    // and nothing is shown.
    return weapon.ammoTotal - weapon.ammoInClip <= kMaxReserve - 1 && !CRampage::IsRunning() &&
           type != WeaponType::Unarmed && type != WeaponType::Detonator && CWeaponData::Get(type).slot > 1;
}

// Prints either the total alone or "reserve-clip" built around a centred dash. The printer keeps
// its settings between calls, so the alignment is switched before each of the three parts.
void DrawAmmunition(const CWeaponSlot& weapon, const HudArea& s) {
    CTextPrinter::SetFontStyle(FontStyle::Standard);
    CTextPrinter::SetPropOn();
    CTextPrinter::SetCentreOn();
    CTextPrinter::SetCentreSize(kVirtualScreenWidth);
    CTextPrinter::SetScale(0.3f * s.ux, 0.5f * s.uy);
    CTextPrinter::SetColour(White());
    CTextPrinter::SetDropShadowPosition(1);
    CTextPrinter::SetDropColour({0, 0, 0, 255});
    const float y = s.Y(36.0f);
    const int32_t clipSize = CWeaponData::Get(weapon.type).clipSize;
    // Clips of one round, or of a thousand and more, are not worth splitting, so the total stands
    // alone in the middle.
    if (clipSize < 2 || clipSize > 999) {
        PrintNumber(weapon.ammoTotal, s.X(88.0f), y);
        return;
    }
    int32_t reserve = weapon.ammoTotal - weapon.ammoInClip;
    int32_t clip = weapon.ammoInClip;
    if (weapon.type == WeaponType::FlameThrower) {
        // Fuel is shown in tenths: 450 units with 100 in the clip leave a reserve of 350 and read
        // as 35-10.
        reserve = reserve / 10;
        clip = std::min(clip / 10, kMaxReserve);
    }
    // The lower bound matters when the clip holds more than the total, which would otherwise print
    // a negative reserve.
    reserve = std::clamp(reserve, 0, kMaxReserve);
    CTextPrinter::SetRightJustifyOn();
    CTextPrinter::SetRightJustifyWrap(0.0f);
    // Right-justified to end at 85, with the clip starting at 91, so both numbers grow away from
    // the dash at 88 and never shift it.
    PrintNumber(reserve, s.X(85.0f), y);
    CTextPrinter::SetCentreOn();
    CTextPrinter::PrintString(u"-", s.X(88.0f), y);
    CTextPrinter::SetLeftAlign();
    PrintNumber(clip, s.X(91.0f), y);
}

void DrawWeaponIcon(const CWeaponSlot& weapon, const HudArea& s) {
    Hud::hudSprites[WeaponIconSlot(weapon)].DrawRect({s.X(64.0f), s.Y(0.0f), s.X(112.0f), s.Y(48.0f)}, White());
}

// ---- Bars and stars ----

void DrawBars(const CPlayerPed& ped, const CPlayerInfo& player) {
    // A script's flash and low health share this one bit, so a bar that has both reasons to blink
    // keeps a single rhythm.
    const bool flashOn = HudPass::FrameBit(3);
    if (Hud::flashingElement != HudElement::HealthBar || flashOn) {
        if (ped.health >= kLowHealth || flashOn) {
            Hud::DrawHealthBar(ped.health);
        }
    }
    if (Hud::flashingElement == HudElement::ArmourBar && !flashOn) {
        return;
    }
    // Armour of 1 or less shows no bar at all. After a hit the bar blinks for the length of the
    // change window, on a different bit from the script's flash.
    if (ped.armour > 1.0f && (!RecentlyHit(player.lastArmourLossTime) || HudPass::FrameBit(2))) {
        Hud::DrawArmourBar(ped.armour);
    }
}

// Slot 0 is the rightmost, and each further star stands 19.5 to the left. With a level of 2 and a
// pending level of 4, slots 0 and 1 are gold, 2 and 3 blink blue, and 4 and 5 stay empty.
void DrawStars(const CPlayerPed& ped, const HudArea& s) {
    const CWantedState& wanted = ped.wanted;
    const char star[] = {kStarCode, '\0'};
    for (int slot = 0; slot < kNumStarSlots; ++slot) {
        const float x = s.X(92.5f) - 19.5f * static_cast<float>(slot);
        const float y = s.Y(63.0f);
        if (slot < wanted.level) {
            // Stars already earned blink only while the level change is recent, then stay lit.
            if (!WithinChangeWindow(wanted.levelChangeTime) || HudPass::FrameBit(2)) {
                Hud::DrawNumberGlyphs(star, false, false, x, y);
            }
        } else if (slot < wanted.pendingLevel && HudPass::FrameBit(2)) {
            Hud::DrawNumberGlyphs(star, true, false, x, y);
        }
    }
}

/// The script's flashing of a bar ends by itself once the bar has flashed for a while.
void CountDownBarFlash(HudElement element, int32_t value) {
    // A value of 10 or less leaves the countdown alone, so the bar goes on flashing for as long as
    // it is that low.
    if (Hud::flashingElement != element || value <= kLowHealth) {
        return;
    }
    // The bars' draw methods call this, so only frames on which the bar is really drawn are
    // counted, not the dark ones between. Reloading the counter readies it for the next flash.
    if (--Hud::barFlashCountdown < 0) {
        Hud::barFlashCountdown = kBarFlashFrames;
        Hud::flashingElement = HudElement::None;
    }
}

// Gives 0 to 1 for any input: 75 of 125 is 0.6, a value above the maximum is held at 1 and a
// negative one at 0. The early return for a maximum of 0 prevents a division by zero.
float FillFraction(int32_t value, uint8_t maximum) {
    if ((value & 0xFFFF) == 0 || maximum == 0) {
        return 0.0f;
    }
    if (value == maximum) {
        return 1.0f;
    }
    return static_cast<float>(std::clamp<int32_t>(value, 0, maximum)) / static_cast<float>(maximum);
}

void DrawBonusMark(uint8_t maximum, float top) {
    if (maximum <= kNormalMaximum) {
        return;
    }
    // A maximum of 101 to 125 gets the small plus; from 126 on it is larger and sits 2 higher.
    const bool large = maximum > kLargeBonusMaximum;
    const HudArea s = Summary();
    CTextPrinter::SetFontStyle(FontStyle::Standard);
    CTextPrinter::SetCentreOn();
    CTextPrinter::SetColour({255, 255, 255, 255});
    CTextPrinter::SetDropColour({0, 0, 0, 255});
    CTextPrinter::SetDropShadowPosition(0);
    CTextPrinter::SetScale(large ? 0.45f : 0.35f, large ? 0.75f : 0.6f);
    CTextPrinter::PrintString(u"+", s.x + 8.0f + 3.0f * s.ux, large ? top - 2.0f : top);
}

// The heights are in the summary's own units, which DrawBar converts with HudArea::Y; the sprites
// are indexes into hudSprites.
struct BarLook {
    float top;
    float bottom;
    int fullSprite;
    int emptySprite;
};

// Two pictures meet at the split. At 50 of 100 the full one covers the left half with its own left
// half, and the empty one supplies the rest, so neither is squeezed as the value changes. The
// outline comes last to lie over both.
void DrawBar(float value, uint8_t maximum, const BarLook& look) {
    const HudArea s = Summary();
    const float fill = FillFraction(SaturatingCast<int32_t>(value), maximum);
    const float length = 68.0f * HudPass::NarrowScale(0.85f, 0.68f) * s.ux;
    const float left = s.X(3.0f);
    const float split = left + fill * length;
    const float top = s.Y(look.top);
    const float bottom = s.Y(look.bottom);
    Hud::hudSprites[look.fullSprite].DrawRectWithUvs({left, top, split, bottom}, White(),
                                                     QuadUvs::FromRect({0.0f, 0.0f, fill, 1.0f}));
    Hud::hudSprites[look.emptySprite].DrawRectWithUvs({split, top, left + length, bottom}, White(),
                                                      QuadUvs::FromRect({fill, 0.0f, 1.0f, 1.0f}));
    Hud::hudSprites[kBarOutline].DrawRect({left, top, left + length, bottom}, White());
    DrawBonusMark(maximum, top);
}

// ---- Number glyphs ----

int GlyphOf(char c, bool altSet) {
    if (c >= '0' && c <= '9') {
        return (c - '0') + (altSet ? kAltDigitBase : 0);
    }
    if (c == kStarCode) {
        return kStarGlyph;
    }
    return altSet ? kAltSeparatorGlyph : kSeparatorGlyph;
}

// Glyphs fill the atlas row by row, eight to a row: glyph 22 is column 6 of row 2, which puts its
// corner at u 0.747 and v 0.527.
QuadUvs GlyphUvs(int glyph) {
    const float u = static_cast<float>(glyph % kAtlasColumns) * kCellWidth;
    const float v = static_cast<float>(glyph / kAtlasColumns) * kCellHeight;
    return QuadUvs::FromRect({u, v, u + kCellWidth, v + kCellHeight});
}

float GlyphBase() {
    const float base = Summary().width / 240.0f * HudAspectFactor();
    return gOptions.wideScreen ? base * 12.0f * 0.75f : base * 11.0f;
}

} // namespace

// Money needs no ped and is drawn even without one, whereas everything else here reads the ped and
// is skipped when it is null.
void HudPass::DrawSummary() {
    CPlayerInfo& player = GetCurrentPlayerInfo();
    const CPlayerPed* ped = player.ped;
    const HudArea s = Summary();
    // Of the summary, only the ammunition ignores the values flag.
    if (ped != nullptr && Hud::valuesShown) {
        DrawWeaponIcon(ped->CurrentWeapon(), s);
    }
    if (ped != nullptr && ShowsAmmunition(ped->CurrentWeapon())) {
        DrawAmmunition(ped->CurrentWeapon(), s);
    }
    if (!Hud::valuesShown) {
        return;
    }
    Hud::DrawMoney();
    if (ped != nullptr) {
        DrawBars(*ped, player);
        DrawStars(*ped, s);
    }
}

void CHudRenderer::DrawMoney() {
    // Zero-padded to eight digits, so 1234 becomes $00001234. Drawn from the right edge leftwards,
    // it stays aligned there.
    std::snprintf(moneyText.data(), moneyText.size(), "$%08d", GetCurrentPlayerInfo().displayedMoney);
    const HudArea s = Summary();
    DrawNumberGlyphs(moneyText.data(), true, true, s.X(112.0f), s.Y(50.0f));
}

// Writes into the buffer that DrawMoney also fills and draws nothing itself, so the amount lasts
// only until DrawMoney next runs.
void CHudRenderer::ShowPickupMoney(int32_t amount) {
    std::snprintf(moneyText.data(), moneyText.size(), "$%d", amount);
}

// A nonzero span sets an alarm that blinks the clock from span minutes before the target time
// until the target. While it runs the clock is hidden from second 31 of each minute, and one tick
// sounds when it comes back.
void CHudRenderer::DrawClock() {
    HudClockAlarm& alarm = clockAlarm;
    bool hidden = false;
    if (alarm.span != 0) {
        const int32_t target = alarm.hour * 60 + alarm.minute;
        // The second modulo brings a negative start back into the day: a target of 00:30 with a
        // span of 60 gives -30, which becomes 1410, or 23:30.
        const int32_t start = ((target - alarm.span) % 1440 + 1440) % 1440;
        const int32_t now = CGameClock::hours * 60 + CGameClock::minutes;
        // The start matches for one game minute only, so running must hold the state from there
        // until the target clears it.
        alarm.running = alarm.running || now == start;
        if (alarm.running && CGameClock::seconds >= 31) {
            hidden = true;
            alarm.chimeDue = true;
        }
        if (now == target) {
            alarm.running = false;
            alarm.span = 0;
        }
    }
    if (hidden) {
        return;
    }
    if (alarm.chimeDue) {
        // Cleared before the sound plays, so each hidden spell brings one tick and not one per
        // frame.
        alarm.chimeDue = false;
        CSoundFrontEnd::PlayFrontEndSound(eSoundEvent::ClockTick);
    }
    std::array<char, 16> text = {};
    std::snprintf(text.data(), text.size(), "%02d:%02d", CGameClock::hours, CGameClock::minutes);
    const HudArea s = Summary();
    DrawNumberGlyphs(text.data(), false, true, s.X(62.0f), s.y);
}

void CHudRenderer::DrawHealthBar(float value) {
    CountDownBarFlash(HudElement::HealthBar, SaturatingCast<int32_t>(value));
    DrawBar(value, GetCurrentPlayerInfo().maxHealth, {32.0f, 46.0f, kHealthFull, kHealthEmpty});
}

void CHudRenderer::DrawArmourBar(float value) {
    CountDownBarFlash(HudElement::ArmourBar, SaturatingCast<int32_t>(value));
    DrawBar(value, GetCurrentPlayerInfo().maxArmour, {16.0f, 30.0f, kArmourFull, kArmourEmpty});
}

// Draws the string from x as its left edge, or backwards from its last character with x as the
// right edge. The quads are wider than the step between them: a base of 10 gives 13 wide and 11
// apart, so neighbours overlap.
void CHudRenderer::DrawNumberGlyphs(const char* text, bool altSet, bool rightToLeft, float x, float y) {
    const float base = GlyphBase();
    const float width = 1.3f * base;
    const float advance = base + 1.0f;
    const float height = 13.0f * Summary().uy;
    const CScreenSprite& atlas = hudSprites[kNumberAtlas];
    const size_t length = std::strlen(text);
    for (size_t i = 0; i < length; ++i) {
        const char c = text[rightToLeft ? length - 1 - i : i];
        const int glyph = GlyphOf(c, altSet);
        const bool star = glyph == kStarGlyph;
        const float glyphWidth = star ? width + 3.0f : width;
        RgbaColour colour = star ? (altSet ? kBlueStar : kGoldStar) : RgbaColour{255, 255, 255, 255};
        colour.alpha = hudAlpha;
        // Only the normal set's separator is narrow; the alternative one takes a full step.
        const bool narrow = glyph == kSeparatorGlyph;
        if (rightToLeft) {
            // Going leftwards, the narrow glyph is moved 4 towards the one already drawn and the
            // step is 4 shorter, which closes the gap on both sides.
            const float right = narrow ? x + 4.0f : x;
            atlas.DrawRectWithUvs({right - glyphWidth, y, right, y + height}, colour, GlyphUvs(glyph));
            x -= narrow ? advance - 4.0f : advance;
        } else {
            atlas.DrawRectWithUvs({x, y, x + glyphWidth, y + height}, colour, GlyphUvs(glyph));
            x += narrow ? advance - 4.0f : advance;
        }
    }
}
