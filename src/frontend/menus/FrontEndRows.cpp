/*
 * Lays out and draws the rows of a list page and handles touches while drawing, so that a row is
 * tested at the very position where it appears. FrontEnd_DrawRows is the way in: it walks the
 * page's entries with a running y, and each row gets its selection bar, label, value and slider.
 * Touches leave their result in selectedEntry and gMenu.touchConfirm. A slider passes on its new
 * value while the finger is down, but the settings are saved only after a finger lifts.
 */
#include "frontend/menus/FrontEnd.h"

#include "base/Convert.h"
#include "control/Input.h"
#include "frontend/menus/MenuDrawing.h"
#include "frontend/menus/MenuState.h"
#include "frontend/menus/Options.h"
#include "frontend/text/ScreenSprite.h"
#include "frontend/text/Text.h"
#include "frontend/text/TextPrinter.h"
#include "host/HostBridge.h"
#include "host/save/SaveGame.h"

#include <algorithm>
#include <string>

// The rows of a list page: their layout, labels and values, the selection bar, the sliders and the touch tests.

using namespace MenuDrawing;

namespace {

constexpr int32_t kLastRowEntry = 109;
constexpr float kSliderX = 500.0f;
constexpr float kSliderWidth = 128.0f;
constexpr float kValueX = 618.0f;
constexpr float kRadioStripHeight = 50.0f;

} // namespace

bool FrontEnd_IsAnyPage(int32_t page, std::initializer_list<int32_t> pages) {
    return std::find(pages.begin(), pages.end(), page) != pages.end();
}

// Picks the layout by page number; a page in none of the lists keeps the defaults of RowLayout.
// The values are, in order, text scale, centring, line height, x and the offset added to y. The
// lists do not overlap, so the order of the tests does not matter.
RowLayout FrontEnd_RowLayoutOf(int32_t page, bool sidePicture) {
    // Russian text is set smaller on two groups of pages; the line height stays the same.
    const bool russian = gOptions.language == GameLanguage::Russian;
    RowLayout l;
    if (FrontEnd_IsAnyPage(page, {1, 3, 62})) {
        l = {{0.75f, 1.0285714f}, true, 24.0f, 320.0f, 240.0f};
    } else if (FrontEnd_IsAnyPage(page, {4, 68, 70})) {
        l = {russian ? CVector2D{0.525f, 0.72f} : CVector2D{0.6f, 0.8228572f}, false, 23.0f, 222.0f, 0.0f};
    } else if (FrontEnd_IsAnyPage(page, {5, 6, 7, 32, 34, 35, 36, 37, 38, 39, 40, 56})) {
        l = {russian ? CVector2D{0.63f, 0.864f} : CVector2D{0.72f, 0.9874287f}, false, 28.0f,
             page == MenuPage::Language ? 300.0f : 222.0f, 0.0f};
    } else if (FrontEnd_IsAnyPage(page, {8, 9, 26})) {
        l = {{0.6f, 0.8228572f}, false, 26.0f, 230.0f, 30.0f};
    } else if (FrontEnd_IsAnyPage(page, {10, 11, 12, 27, 42, 44, 46})) {
        l = {{0.975f, 1.3371429f}, true, 32.0f, sidePicture ? 245.0f : 320.0f, 90.0f};
    } else if (FrontEnd_IsAnyPage(page, {28, 58})) {
        const bool cheats = page == 58;
        l = {{0.75f, 0.9142858f}, false, cheats ? 22.0f : 24.0f, cheats ? 140.0f : 110.0f, cheats ? -40.0f : -50.0f};
    } else if (FrontEnd_IsAnyPage(page, {57, 64, 66})) {
        const float sideX = page == 57 ? 235.0f : (page == 66 ? 205.0f : 245.0f);
        l = {{1.0f, 1.0f}, true, 31.0f, sidePicture ? sideX : 320.0f, 100.0f};
    }
    // The shift moves the label alone, while the radio logos stay at x. On page 66 with a side
    // picture the label is centred at 205 + 155 = 360.
    if (sidePicture) {
        if (FrontEnd_IsAnyPage(page, {10, 11, 12, 27, 42, 44, 64})) {
            l.labelShift = 150.0f;
        } else if (page == 57) {
            l.labelShift = 80.0f;
        } else if (page == 66) {
            l.labelShift = 155.0f;
        }
    }
    return l;
}

// Groups the pages differently from FrontEnd_RowLayoutOf: pages 57, 64 and 66 share the scale of
// page 10, pages 4, 68 and 70 take the default, and the language plays no part.
CVector2D FrontEnd_MessageScale(int32_t page) {
    if (FrontEnd_IsAnyPage(page, {5, 6, 7, 32, 34, 35, 36, 37, 38, 39, 40, 56})) {
        return {0.9f, 1.2342858f};
    }
    if (FrontEnd_IsAnyPage(page, {8, 9, 26})) {
        return {0.6f, 0.8228572f};
    }
    if (FrontEnd_IsAnyPage(page, {10, 11, 12, 27, 42, 44, 46, 57, 64, 66})) {
        return {0.975f, 1.3371429f};
    }
    if (FrontEnd_IsAnyPage(page, {28, 58})) {
        return {0.75f, 0.9142858f};
    }
    return {0.75f, 1.0285714f};
}

namespace {

std::u16string RowLabel(const CFrontEnd& frontEnd, const CMenuEntry& entry) {
    if (entry.action == eMenuAction::Account) {
        return Text(Account_IsSignedIn() ? "ACC_OUT" : "ACC_IN");
    }
    if (!entry.IsSaveSlot()) {
        return Text(entry.text.View());
    }
    const int32_t slot = entry.SaveSlot();
    if (SaveGame_GetSlotState(slot) == SaveSlotState::Empty) {
        // The empty text is for local slots. An empty cloud slot tells instead whether the cloud
        // can be used, which takes both a signed-in account and a reachable network.
        if (!IsCloudSlot(slot)) {
            return Text("FEM_MTY");
        }
        return Text(Account_IsSignedIn() && Account_IsNetworkReachable() ? "FEM_CSE" : "FEM_NC");
    }
    std::u16string label;
    const bool listsAuto = frontEnd.currentPage == MenuPage::LoadList || frontEnd.currentPage == MenuPage::DeleteList;
    // The prefix appears in the load and delete lists only, and an empty slot has already returned
    // above without it.
    if (slot == kAutoSaveSlot && listsAuto) {
        label = Text("FEM_AS");
        label += u' ';
    }
    return label + SaveGame_GetSlotTitle(slot);
}

/// Sets the slider from a touch, and draws it. Returns whether a touch moved it.
bool FrontEnd_DrawSlider(CFrontEnd& frontEnd, const CMenuEntry& entry, float x, float y, float line, float width) {
    const float h = 0.9f * line;
    float value = FrontEnd_SliderValue(entry);
    bool touched = false;
    for (int32_t slot = 0; slot < Input_MaxTouches(); ++slot) {
        float tx = 0.0f;
        float ty = 0.0f;
        if (!IsDown(Input_GetTouchState(slot)) || !FrontEnd_GetTouch(slot, tx, ty)) {
            continue;
        }
        // The touch area reaches 20 units past both ends, which makes the lowest and highest
        // values easy to hit.
        if (tx >= x - 20.0f && tx < x + width + 20.0f && ty >= y && ty <= y + h) {
            value = std::clamp((tx - x - h / 2.0f) / (width - h), 0.0f, 1.0f);
            FrontEnd_SetSliderValue(frontEnd, entry, value);
            touched = true;
        }
    }
    const int32_t alpha = FrontEnd_PageAlpha(frontEnd);
    const float cap = 0.8f * h;
    const float top = y + 0.2f * h;
    const float bottom = y + 0.8f * h;
    // Draws a bar from x to right in three parts, so that the rounded ends keep their width while
    // the middle stretches. A right edge at or before x, as for a value of 0, draws nothing.
    const auto bar = [&](int32_t sprite, float right) {
        const CScreenSprite* picture = MenuSpriteAt(frontEnd, sprite);
        if (picture == nullptr || right <= x) {
            return;
        }
        const float leftEnd = std::min(x + cap, right);
        const float leftU = 0.008f + (0.25f - 0.008f) * (leftEnd - x) / cap;
        picture->DrawRectWithUvs(CRect2D(x, top, leftEnd, bottom), WithAlpha(kWhite, alpha),
                                 QuadUvs::FromRect(CRect2D(0.008f, 0.0f, leftU, 1.0f)));
        const float middleEnd = std::min(right, x + width - cap);
        if (middleEnd > leftEnd) {
            picture->DrawRectWithUvs(CRect2D(leftEnd, top, middleEnd, bottom), WithAlpha(kWhite, alpha),
                                     QuadUvs::FromRect(CRect2D(0.25f, 0.0f, 0.742f, 1.0f)));
        }
        if (right > x + width - cap) {
            picture->DrawRectWithUvs(CRect2D(x + width - cap, top, right, bottom), WithAlpha(kWhite, alpha),
                                     QuadUvs::FromRect(CRect2D(0.742f, 0.0f, 0.992f, 1.0f)));
        }
    };
    bar(MenuSprite::EmptyBar, x + width);
    bar(MenuSprite::FullBar, x + value * width);
    // Dividing by the aspect ratio keeps the nub's shape on wider screens. Its travel is the width
    // less its own size, so it stays within the bar at 0 and at 1.
    const float nub = 1.1428572f * h / FrontEnd_Aspect();
    const float nubX = x + value * (width - nub);
    DrawSprite(frontEnd, MenuSprite::Nub, CRect2D(nubX, y + 0.1f * h, nubX + nub, y + 0.9f * h),
               WithAlpha(kWhite, alpha));
    return touched;
}

void DrawSelectionBar(float y, float line, int32_t alpha) {
    CScreenSprite::DrawSolidRect(CRect2D(96.0f, y, 448.0f, y + line), WithAlpha(kWhite, alpha));
    const RgbaColour solid = WithAlpha(kWhite, alpha);
    const RgbaColour clear = WithAlpha(kWhite, 0);
    // Continues the solid bar to the right and fades it out to transparent at 640.
    CScreenSprite::DrawSolidRect4ColoursBlended(CRect2D(448.0f, y, 640.0f, y + line), solid, clear, solid, clear);
}

// Tests the first finger only, and ignores x, so the full width of the screen counts. A touch that
// has just been pressed does not count until it is held or released.
bool RowTouched(float rowY, float line, bool& released) {
    const InputState state = Input_GetTouchState(0);
    float x = 0.0f;
    float y = 0.0f;
    if ((state != InputState::Held && state != InputState::Released) || !FrontEnd_GetTouch(0, x, y)) {
        return false;
    }
    released = state == InputState::Released;
    // The same band as the selection bar, 6 units above the text. The lower edge is excluded, so
    // rows one line apart never both claim a touch.
    return y >= rowY - 6.0f && y < rowY + line - 6.0f;
}

void PrintRowValue(const CFrontEnd& frontEnd, const CMenuEntry& entry, float y, int32_t alpha) {
    const char* key = FrontEnd_ValueKey(frontEnd, entry);
    if (key == nullptr) {
        return;
    }
    const std::string_view valueKey = key;
    CTextPrinter::SetRightJustifyOn();
    // The off value is white and every other value red.
    CTextPrinter::SetColour(WithAlpha(valueKey == "FEM_OFF" ? kWhite : kMenuRed, alpha));
    CTextPrinter::PrintString(Text(valueKey), kValueX, y);
}

struct RowsResult {
    bool sliderTouched = false;
};

RowsResult DrawRowsOf(CFrontEnd& frontEnd, const CMenuPage& page, float y, const RowLayout& layout) {
    RowsResult result;
    const int32_t alpha = FrontEnd_PageAlpha(frontEnd);
    const int32_t count = page.CountEntries();
    for (int32_t i = 0; i < count && i <= kLastRowEntry; ++i) {
        const CMenuEntry& entry = page.entries[i];
        // Skipped entries take up no height, but i still counts them: selectedEntry is an index
        // into the page's entries, not a visible row number.
        if (entry.action == eMenuAction::TextLine || entry.text.Empty() || FrontEnd_IsHiddenEntry(entry)) {
            continue;
        }
        const float rowY = y + layout.offset;
        bool released = false;
        if (RowTouched(rowY, layout.line, released) && gMenu.ready) {
            frontEnd.selectedEntry = i;
            // Holding a row just selects it; lifting the finger confirms it. A confirm raised
            // earlier in the frame is kept.
            gMenu.touchConfirm = gMenu.touchConfirm || released;
        }
        const bool selected = frontEnd.selectedEntry == i;
        if (selected) {
            DrawSelectionBar(rowY - 6.0f, layout.line, alpha);
        }
        const bool cloud = entry.IsSaveSlot() && IsCloudSlot(entry.SaveSlot());
        const bool automatic = entry.IsSaveSlot() && entry.SaveSlot() == kAutoSaveSlot;
        const std::u16string label = RowLabel(frontEnd, entry);
        CTextPrinter::SetFontStyle(FontStyle::Display);
        CTextPrinter::SetScale(layout.scale.x, layout.scale.y);
        if (layout.centre) {
            CTextPrinter::SetCentreOn();
            // The exact comparison works because x is a literal from the layout table and is never
            // computed.
            CTextPrinter::SetCentreSize(layout.x == 320.0f ? 480.0f : 420.0f);
        } else {
            CTextPrinter::SetLeftAlign();
        }
        CTextPrinter::SetColour(WithAlpha(selected || cloud || automatic ? kMenuRed : kWhite, alpha));
        CTextPrinter::PrintString(label.c_str(), layout.x + layout.labelShift, rowY);
        PrintRowValue(frontEnd, entry, rowY, alpha);
        if (FrontEnd_SliderValue(entry) >= 0.0f) {
            // The slider call has to stand first: it also draws, and with the operands swapped
            // every slider after a touched one would be skipped.
            result.sliderTouched =
                FrontEnd_DrawSlider(frontEnd, entry, kSliderX, rowY - 2.0f, layout.line, kSliderWidth) ||
                result.sliderTouched;
        }
        // Undoes the right justification that PrintRowValue may have left on, before the label is
        // measured.
        CTextPrinter::SetLeftAlign();
        // A label that wraps pushes the following rows down: two lines at a line height of 28 add
        // 56. The count is at least 1, so an empty label still takes up a row.
        y += static_cast<float>(std::max<int16_t>(CTextPrinter::GetNumberLines(label.c_str(), 60.0f), 1)) * layout.line;
        if (entry.action == eMenuAction::RadioStation) {
            FrontEnd_DrawRadioLogos(frontEnd, layout.x, rowY + layout.line);
            y += kRadioStripHeight;
        }
    }
    return result;
}

void SaveAfterSliderRelease(CFrontEnd& frontEnd, bool sliderTouched) {
    float x = 0.0f;
    float y = 0.0f;
    // The exchange stands last so that sliderMoved is cleared only in a frame that really saves.
    // One drag therefore writes the settings once, not on every frame.
    if (!sliderTouched && FrontEnd_GetReleasedTouch(x, y) && std::exchange(frontEnd.sliderMoved, false)) {
        Settings_Save(frontEnd);
    }
}

} // namespace

void FrontEnd_DrawRows(CFrontEnd& frontEnd, const CMenuPage& page, float y, const RowLayout& layout) {
    const RowsResult rows = DrawRowsOf(frontEnd, page, y, layout);
    SaveAfterSliderRelease(frontEnd, rows.sliderTouched);
}
