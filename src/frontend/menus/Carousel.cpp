/*
 * Turns each top page's entries into cards on a ring and keeps a fractional scroll position for
 * each page, counted in cards, so that a card's offset `d` is its number minus the scroll.
 * FrontEnd_CarouselInput moves that position from touches, the pad and glides towards a target.
 * FrontEnd_DrawCarousel reads it, derives the selected entry and draws the cards from far to near.
 * A touch released on a card goes the other way: drawing stores the target in `gMenu.carousel`,
 * and the next input call starts to glide there.
 */
#include "frontend/menus/FrontEnd.h"

#include "base/Convert.h"
#include "base/FrameTimer.h"
#include "control/Input.h"
#include "control/Pad.h"
#include "frontend/menus/MenuState.h"
#include "frontend/text/ScreenSprite.h"
#include "frontend/text/Text.h"
#include "frontend/text/TextPrinter.h"
#include "host/GameState.h"

#include <algorithm>
#include <cmath>
#include <vector>

// The top pages show their entries as a ring of cards seen in perspective. The card nearest the centre is selected.

namespace {

// Below half a card, so two neighbours never qualify together. At scroll 1.5 no card does, and the
// selection is -1.
constexpr float kCentreCatch = 0.3f;         ///< Cards from the centre within which one counts as selected.
constexpr float kTargetSpeed = 6.0f;         ///< Cards a second.
// Negative because a drag to the left brings later cards: -100 units move the scroll by about
// +0.82.
constexpr float kDragFactor = -0.008203126f; ///< Cards for each unit dragged.
constexpr float kFlingSpeed = 2000.0f;       ///< Units a second.

/// A card's corners, in order: bottom left, bottom right, top left, top right.
struct CardGeometry {
    std::array<CVector2D, 4> corners;
    float leftAlpha = 0.0f; ///< Of both left corners, 0 to 1.
    float rightAlpha = 0.0f;
    float textAlpha = 0.0f;
};

// Gives 0 for 0, which leaves the centre card exactly at the middle of the ring.
float Sign(float value) {
    return value > 0.0f ? 1.0f : (value < 0.0f ? -1.0f : 0.0f);
}

float Unit(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

// The cap keeps the bottom edge level around the centre: at `d` = 0 the factor is 0.934 and 0.9 is
// used.
float BottomY(float factor) {
    const float y = std::min(factor, 0.9f);
    return y < 0.0f ? 0.0f : kVirtualScreenHeight * y;
}

// The result holds indices into `page.entries`. A position in it is the card number that the
// scroll and the target count in, so the two differ once an entry is left out. Drawing and input
// both build the list here and thus agree on the numbering.
std::vector<int32_t> CardEntries(const CMenuPage& page) {
    std::vector<int32_t> cards;
    for (int32_t i = 0; i < page.CountEntries(); ++i) {
        const CMenuEntry& entry = page.entries[i];
        if (entry.action != eMenuAction::TextLine && !entry.text.Empty() && !entry.IsBack()) {
            cards.push_back(i);
        }
    }
    return cards;
}

// Whole keys are tried first, then the two prefixes. A key that matches neither way gets
// MenuIcon::None, and its card is drawn with a border alone.
MenuIcon FrontEnd_GetIconForKey(const MenuKey& key) {
    struct Row {
        const char* key;
        MenuIcon icon;
    };
    static constexpr Row kRows[] = {
        {"FEI_RES", MenuIcon::ResumeGame}, {"FEMP_SG", MenuIcon::StartGame}, {"FEH_SGA", MenuIcon::StartGame},
        {"FEP_STA", MenuIcon::Stats},      {"FEP_BRI", MenuIcon::Brief},     {"FET_CDT", MenuIcon::Brief},
        {"FET_OPT", MenuIcon::Settings},   {"GAMSET", MenuIcon::Settings},   {"MM_MARK", MenuIcon::Cheats},
        {"MM_CHET", MenuIcon::Cheats},     {"FEM_QT", MenuIcon::Quit},       {"FEB_CON", MenuIcon::Controls},
        {"FEB_AUD", MenuIcon::Audio},      {"FEB_DIS", MenuIcon::Display},   {"FEB_LAN", MenuIcon::Language},
        {"GMLOAD", MenuIcon::Save},        {"FES_DGA", MenuIcon::Delete},    {"FEDS_TB", MenuIcon::Menu},
        {"FEM_MM", MenuIcon::Menu},        {"MPHELP", MenuIcon::Help},       {"FEH_SHP", MenuIcon::Shopping},
        {"VN_MOFR", MenuIcon::Links},
    };
    for (const Row& row : kRows) {
        if (key == row.key) {
            return row.icon;
        }
    }
    const std::string_view text = key.View();
    return text.starts_with("FM_MJ") || text.starts_with("FM_MC") ? MenuIcon::StartGame : MenuIcon::None;
}

// Null for MenuIcon::None, an index past the array or a slot without a sprite; DrawCard leaves out
// a null sprite.
const CScreenSprite* Icon(MenuIcon icon) {
    const auto index = static_cast<size_t>(icon);
    return icon == MenuIcon::None || index >= gMenu.icons.size() ? nullptr : gMenu.icons[index].get();
}

/// Moves a pair of points so that they lie `width` apart about their middle.
void Respace(CVector2D& left, CVector2D& right, float width) {
    const float middle = (left.x + right.x) / 2.0f;
    left.x = middle - width / 2.0f;
    right.x = middle + width / 2.0f;
}

} // namespace

CardGeometry FrontEnd_CarouselCardGeometry(float d);

// `d` is the card's offset from the centre in cards, negative to the left. The powers take its
// absolute value, since a negative base with a fractional exponent gives NaN; the sign or the
// branch puts the side back.
CardGeometry FrontEnd_CarouselCardGeometry(float d) {
    const float a = std::abs(d);
    const float aspect = FrontEnd_Aspect();
    const float c = 320.0f + 129.92f * Sign(d) * std::pow(a, 0.91f);
    // Half the width of the top edge before the aspect correction. It would reach 0 only at 10
    // cards out, whereas both side alphas are 0 from 2.5 on.
    const float h = 58.24f - 5.824f * a;
    CardGeometry g;
    CVector2D& bottomLeft = g.corners[0];
    CVector2D& bottomRight = g.corners[1];
    CVector2D& topLeft = g.corners[2];
    CVector2D& topRight = g.corners[3];
    topLeft = {c - h, 313.6f - 26.88f * std::abs(d - 0.4f)};
    topRight = {c + h, 313.6f - 26.88f * std::abs(d + 0.4f)};
    // The corner nearer the centre moves by 158.592 and the outer one by 122.752, so a card
    // narrows as it leaves the middle. At `d` = 1 the bottom runs from 411.392 to 509.952, at -1
    // it is the mirror image about 320, and at 0 both branches agree.
    if (d >= 0.0f) {
        bottomLeft = {252.8f + 158.592f * std::pow(a, 0.82f), BottomY(0.934f - 0.109f * std::pow(a, 0.82f))};
    } else {
        bottomLeft = {252.8f - 122.752f * std::pow(a, 0.85f), BottomY(0.934f - 0.0972f * std::pow(a, 0.85f))};
    }
    if (d <= 0.0f) {
        bottomRight = {387.2f - 158.592f * std::pow(a, 0.82f), BottomY(0.934f - 0.109f * std::pow(a, 0.82f))};
    } else {
        bottomRight = {387.2f + 122.752f * std::pow(a, 0.85f), BottomY(0.934f - 0.0972f * std::pow(a, 0.85f))};
    }
    // Only the widths depend on the aspect; the middles stay put. At `d` = 0 the top becomes 166.4
    // / aspect wide and the bottom 192 / aspect.
    Respace(topLeft, topRight, 2.857143f * h / aspect);
    Respace(bottomLeft, bottomRight, 1.4285715f * (bottomRight.x - bottomLeft.x) / aspect);
    // The outer side fades first: at `d` = 2 the left alpha is 0.5 and the right one already 0.
    g.leftAlpha = Unit(2.1f - std::abs(d - 0.4f));
    g.rightAlpha = Unit(2.1f - std::abs(d + 0.4f));
    // Reaches 0 at 0.625 cards from the centre.
    g.textAlpha = Unit(1.0f - 1.6f * a);
    return g;
}

namespace {

// The corners are stored in rows, so they are reordered into a clockwise walk on the screen, where
// y grows downwards. The cross product is then negative outside an edge; a point on an edge counts
// as inside.
bool InsideQuad(const CardGeometry& g, float x, float y) {
    // The card is convex; the point must lie on the inner side of each edge, walked round.
    const std::array<CVector2D, 4> ring = {g.corners[2], g.corners[3], g.corners[1], g.corners[0]};
    for (size_t i = 0; i < ring.size(); ++i) {
        const CVector2D& p = ring[i];
        const CVector2D& q = ring[(i + 1) % ring.size()];
        if ((q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x) < 0.0f) {
            return false;
        }
    }
    return true;
}

RgbaColour White(float alpha) {
    return {255, 255, 255, static_cast<uint8_t>(std::clamp(SaturatingCast<int32_t>(alpha * 255.0f), 0, 255))};
}

void DrawCard(const CardGeometry& g, const CScreenSprite* border, const CScreenSprite* icon, float fade) {
    const RgbaColour left = White(g.leftAlpha * fade);
    const RgbaColour right = White(g.rightAlpha * fade);
    if (border != nullptr) {
        border->DrawQuad4Colours(left, right, left, right, g.corners[0], g.corners[1], g.corners[2], g.corners[3]);
    }
    if (icon != nullptr) {
        // The icon's two sides are drawn 39% of the way to their mean, for a softer gradient than
        // the border's. At `d` = 1 the border has 1 and 0.7, the icon about 0.94 and 0.76.
        const float mean = (g.leftAlpha + g.rightAlpha) / 2.0f;
        const RgbaColour iconLeft = White((g.leftAlpha + (mean - g.leftAlpha) * 0.39f) * fade);
        const RgbaColour iconRight = White((g.rightAlpha + (mean - g.rightAlpha) * 0.39f) * fade);
        icon->DrawQuad4Colours(iconLeft, iconRight, iconLeft, iconRight, g.corners[0], g.corners[1], g.corners[2],
                               g.corners[3]);
    }
}

// The text stays in one place and only fades with `d`. The black outline fades faster than the
// white text: at 0.3 cards it has alpha 101 against 132.
void PrintCardText(const TextChar* text, float d, float fade, float textAlpha) {
    constexpr CVector2D kAt{320.0f, 407.68f};
    CTextPrinter::SetFontStyle(FontStyle::Display);
    CTextPrinter::SetScale(0.8125f, 1.6625f);
    CTextPrinter::SetCentreOn();
    CTextPrinter::SetCentreSize(kVirtualScreenWidth);
    const int32_t outline = SaturatingCast<int32_t>((255.0f - 512.0f * std::abs(d)) * fade);
    CTextPrinter::SetColour({0, 0, 0, static_cast<uint8_t>(std::clamp(outline, 0, 255))});
    // Four shifted copies make the outline; they come first so that the text covers their middle.
    for (const CVector2D o : {CVector2D{-1.5f, 0}, {1.5f, 0}, {0, -1.5f}, {0, 1.5f}}) {
        CTextPrinter::PrintString(text, kAt.x + o.x, kAt.y + o.y);
    }
    CTextPrinter::SetColour(White(textAlpha * fade));
    CTextPrinter::PrintString(text, kAt.x, kAt.y);
}

} // namespace

void FrontEnd_DrawCarousel(CFrontEnd& frontEnd) {
    const CMenuPage& page = GetMenuPage(frontEnd.currentPage);
    const std::vector<int32_t> cards = CardEntries(page);
    const float scroll = gMenu.carouselScroll[static_cast<size_t>(frontEnd.currentPage)];
    // The counter is capped at 255, so the factor does not exceed 1.
    const float fade = static_cast<float>(std::min(frontEnd.carouselFade, 255)) / 255.0f;
    int32_t selected = -1;
    float released[2] = {};
    const bool touchReleased = FrontEnd_GetReleasedTouch(released[0], released[1]);
    // Far cards first, so that the nearer ones cover them.
    std::vector<size_t> order(cards.size());
    for (size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    // With four cards and scroll 1.2 the distances are 1.2, 0.2, 0.8 and 1.8, which gives the
    // order 3, 0, 2, 1.
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return std::abs(static_cast<float>(a) - scroll) > std::abs(static_cast<float>(b) - scroll);
    });
    // A pass of its own, because the selected card comes last in the order and the selection must
    // be settled before the first card is drawn.
    for (const size_t n : order) {
        if (std::abs(static_cast<float>(n) - scroll) < kCentreCatch) {
            selected = cards[n];
        }
    }
    // A change to -1 counts as well, so a slow move from one card to the next sounds on leaving
    // the first and again on reaching the second.
    if (selected != frontEnd.selectedEntry) {
        FrontEnd_PlaySound(FrontEndSound::Move);
        frontEnd.selectedEntry = selected;
    }
    for (const size_t n : order) {
        const float d = static_cast<float>(n) - scroll;
        const CardGeometry g = FrontEnd_CarouselCardGeometry(d);
        const bool isSelected = cards[n] == selected;
        const MenuIcon border =
            isSelected ? (g.textAlpha > 0.0f ? MenuIcon::BorderSelected : MenuIcon::Border) : MenuIcon::BorderWhite;
        DrawCard(g, Icon(border), Icon(FrontEnd_GetIconForKey(page.entries[cards[n]].text)), fade);
        if (isSelected) {
            PrintCardText(CText::LookupGlobal(page.entries[cards[n]].text.View()), d, fade, g.textAlpha);
        }
        // A fling has chosen its own card; only a slower release picks the card under the finger.
        const bool flung = std::abs(gMenu.carousel.speed) > kFlingSpeed;
        // Nearer cards are tested later and overwrite the target, so where cards overlap the one
        // on top wins.
        if (touchReleased && gMenu.ready && !flung && InsideQuad(g, released[0], released[1])) {
            gMenu.carousel.hasTarget = true;
            gMenu.carousel.target = static_cast<float>(n);
            gMenu.carousel.touchedSelected = isSelected;
        }
    }
}

namespace {

// Follows one finger at a time. The call that catches it only notes where it is, so movement
// counts from the next call on. The speed outlives the release until another finger is caught,
// because the fling tests here and in FrontEnd_DrawCarousel read it afterwards.
void TrackCarouselTouch(MenuDrag& drag, float seconds) {
    drag.amount = 0.0f;
    if (drag.touch == MenuDrag::kNoTouch) {
        for (int32_t slot = 0; slot < Input_MaxTouches(); ++slot) {
            float x = 0.0f;
            float y = 0.0f;
            if (Input_GetTouchState(slot) == InputState::Pressed && FrontEnd_GetTouch(slot, x, y)) {
                drag.touch = slot;
                drag.lastPosition = x;
                drag.speed = 0.0f;
                break;
            }
        }
        return;
    }
    float x = 0.0f;
    float y = 0.0f;
    const InputState state = Input_GetTouchState(drag.touch);
    if (FrontEnd_GetTouch(drag.touch, x, y) && state != InputState::Up) {
        drag.amount = x - drag.lastPosition;
        drag.lastPosition = x;
        if (drag.amount != 0.0f) {
            drag.lastDirection = drag.amount;
        }
        // A finger is let go where it last moved, so a release that stands still keeps the speed of that movement.
        const bool releasedStill = state == InputState::Released && drag.amount == 0.0f;
        if (seconds > 0.0f && !releasedStill) {
            drag.speed = drag.amount / seconds;
        }
    }
    // Runs after the movement is taken, so the frame of the release still adds its part. Up is
    // accepted too, which frees the slot even if Released was not seen.
    if (state == InputState::Released || state == InputState::Up) {
        drag.touch = MenuDrag::kNoTouch;
    }
}

/// What the pad adds to the drag of this frame, as if a finger had moved that far.
float PadDrag() {
    const CPad& pad = CPad::Player();
    if (pad.MenuX() != 0) {
        return 2.0f * static_cast<float>(pad.MenuX()) / 128.0f;
    }
    if (pad.NewState.RightStickX != 0) {
        return static_cast<float>(pad.NewState.RightStickX) / 128.0f;
    }
    if (pad.NewState.LeftShoulder2 != 0) {
        return static_cast<float>(pad.NewState.LeftShoulder2) / 255.0f;
    }
    return -static_cast<float>(pad.NewState.RightShoulder2) / 255.0f;
}

} // namespace

void FrontEnd_CarouselInput(CFrontEnd& frontEnd, float seconds) {
    MenuDrag& drag = gMenu.carousel;
    // Must be read before the tracking call, which clears the touch on release; the pair of states
    // is what reveals a release in this frame.
    const bool wasTracking = drag.touch != MenuDrag::kNoTouch;
    TrackCarouselTouch(drag, seconds);
    const int32_t count = static_cast<int32_t>(CardEntries(GetMenuPage(frontEnd.currentPage)).size());
    float& scroll = gMenu.carouselScroll[static_cast<size_t>(frontEnd.currentPage)];
    // A fling runs to the end of the ring: to the right it targets card 0, to the left the last
    // one, such as 4 of five cards. Clearing `touchedSelected` keeps the arrival from confirming
    // anything.
    if (wasTracking && drag.touch == MenuDrag::kNoTouch && std::abs(drag.speed) > kFlingSpeed) {
        drag.hasTarget = true;
        drag.target = drag.speed > 0.0f ? 0.0f : static_cast<float>(count - 1);
        drag.touchedSelected = false;
    }
    const float pad = PadDrag();
    drag.amount += pad;
    if (pad != 0.0f) {
        drag.lastDirection = drag.amount;
    }
    if (drag.hasTarget) {
        const float step = kTargetSpeed * seconds;
        // Within one step the scroll snaps to the target, so it cannot swing around it. At 1/30 s
        // a step is 0.2 cards.
        if (std::abs(drag.target - scroll) <= step) {
            scroll = drag.target;
            drag.hasTarget = false;
            const bool pickPage =
                frontEnd.currentPage >= MenuPage::MissionJump && frontEnd.currentPage <= MenuPage::Vehicles;
            // Only a touch on the card that was already selected confirms; touching another just
            // brings it to the centre. Pages from MissionJump to Vehicles never confirm this way.
            if (drag.touchedSelected && !pickPage) {
                gMenu.touchConfirm = true;
            }
        } else {
            scroll += drag.target > scroll ? step : -step;
        }
    }
    scroll += kDragFactor * drag.amount;
    // The inner maximum keeps the upper bound at 0 for a page without cards, as std::clamp needs
    // bounds in order.
    scroll = std::clamp(scroll, 0.0f, static_cast<float>(std::max(count - 1, 0)));
    // With no finger and no target, the ring settles on a whole card in the direction last moved.
    if (!drag.hasTarget && drag.touch == MenuDrag::kNoTouch && seconds > 0.0f) {
        const float frac = scroll - std::floor(scroll);
        if (frac != 0.0f) {
            // Between 2.5 and 10 cards a second, growing with the fraction; at 0.5 it is 5.625.
            // The bounds by ceil and floor below stop it exactly on the card, where the fraction
            // is 0 and the settling ends.
            const float step = seconds * 2.5f * (frac + 1.0f) * (frac + 1.0f);
            // A drag to the left moves the ring on to later cards.
            if (drag.lastDirection < 0.0f) {
                scroll = std::min(scroll + step, std::ceil(scroll));
            } else {
                scroll = std::max(scroll - step, std::floor(scroll));
            }
        }
    }
}
