/*
 * Draws the front end's special pages and panels: statistics, past briefs and help texts, credits,
 * link tiles, the touch controls chart, radio logos, a scrolling list of entries and a loading
 * message. The statistics, briefs and help pages share one scroll position, which
 * FrontEnd_ScrollByPad moves by time, pad or finger before the rows are placed from it. The
 * scrolling list keeps a position for each page instead, counted in rows: FrontEnd_ScrollListInput
 * changes it and FrontEnd_DrawScrollList derives the selected entry from it. Text settings such as
 * scale, wrap and colour are global state in CTextPrinter, so they must be set before text is
 * measured or printed.
 */
#include "frontend/menus/FrontEnd.h"

#include "audio/SoundFrontEnd.h"
#include "base/Convert.h"
#include "base/FrameTimer.h"
#include "control/Input.h"
#include "control/Pad.h"
#include "control/touch/TouchscreenControls.h"
#include "frontend/Stats.h"
#include "frontend/hud/ScreenMessages.h"
#include "frontend/menus/MenuState.h"
#include "frontend/menus/Options.h"
#include "frontend/text/ScreenSprite.h"
#include "frontend/text/Text.h"
#include "frontend/text/TextPrinter.h"
#include "host/GameState.h"
#include "host/LoadingScreen.h"
#include "render/scene/SceneRenderState.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr RgbaColour kWhite{255, 255, 255, 255};
constexpr RgbaColour kBlack{0, 0, 0, 255};
constexpr RgbaColour kGrey{80, 80, 80, 255};
constexpr RgbaColour kMenuRed{153, 0, 0, 255};
constexpr float kStatLineGap = 19.0f;
// FrontEnd_ScrollByPad also uses the inverse of this rate, written out as 33.333332, to turn a
// position back into a time; the two must change together.
constexpr float kAutoScrollRate = 0.03f; ///< Units for each millisecond since the page opened.
// Added once per call, not per second, so the speed of a held pad follows the frame rate.
constexpr float kPadScrollStep = 5.0f;
// Also the conversion between finger travel and rows: a drag of 62.5 units moves the list by two
// rows.
constexpr float kScrollRowGap = 31.25f;
constexpr float kScrollFirstRow = 112.0f;
constexpr int32_t kScrollRowsShown = 9;
constexpr float kScrollRepeat = 0.2f;        ///< Seconds between pad steps.
constexpr float kScrollFlingSpeed = 2000.0f; ///< Units a second; a faster release flings to the first or last row.
constexpr float kScrollTargetSpeed = 6.0f;   ///< Rows a second, gliding to a tapped row or the end of a fling.

// Replaces the colour's own alpha instead of scaling it. The value is held to 0..255, so a product
// that falls out of range cannot wrap round in the byte.
RgbaColour WithAlpha(RgbaColour colour, float alpha) {
    colour.alpha = static_cast<uint8_t>(std::clamp(SaturatingCast<int32_t>(alpha), 0, 255));
    return colour;
}

/// 0 outside [fadeInTop, fadeOutBottom], 1 between the two ramps.
float Ramp(float y, float inFrom, float inTo, float outFrom, float outTo) {
    // With ramps 135 to 188 and 340 to 393, y = 161.5 gives 0.5, y = 200 gives 1 and y = 400 gives
    // 0.
    if (y < inFrom || y > outTo) {
        return 0.0f;
    }
    if (y < inTo) {
        return (y - inFrom) / (inTo - inFrom);
    }
    if (y > outFrom) {
        return (outTo - y) / (outTo - outFrom);
    }
    return 1.0f;
}

/// Whether a finger has moved the shared scroll since the pad last set it.
bool ScrollDragged(const CFrontEnd& frontEnd) {
    // An exact comparison works because FrontEnd_ScrollByPad stores the very value it leaves in
    // the scroll. Any other write to the scroll therefore counts as a drag as well.
    return frontEnd.scroll != gMenu.lastScrollSet;
}

// Moves the shared scroll once a frame. Without drag or pad input the position is computed from
// the time since pageChangeTime, not accumulated. Pad and finger moves therefore have to be
// written back into that time, or the next idle frame would jump back to where the clock says the
// page should be.
void FrontEnd_ScrollByPad(CFrontEnd& frontEnd, float start, float range, float end, bool wrap) {
    const bool dragged = ScrollDragged(frontEnd);
    const int menuY = CPad::Player().MenuY();
    if (!dragged) {
        if (menuY >= 1) {
            frontEnd.scroll += kPadScrollStep;
        } else if (menuY <= -1) {
            frontEnd.scroll -= kPadScrollStep;
        } else {
            // The unsigned difference stays right when the millisecond counter wraps. After 2000
            // ms the page has moved 60 units from its start.
            float v = start + kAutoScrollRate * static_cast<float>(static_cast<int32_t>(CFrameTimer::nonPausingTime -
                                                                                        frontEnd.pageChangeTime));
            if (!wrap) {
                frontEnd.scroll = std::min(v, start + range);
            } else {
                // A range of zero or less would never bring v down, so the check on range keeps
                // this loop from running for ever.
                while (range > 0.0f && v > start + range) {
                    v -= range;
                }
                // A negative elapsed time would put v before the start; this holds it there.
                frontEnd.scroll = std::max(v, start);
            }
            gMenu.lastScrollSet = frontEnd.scroll;
            return;
        }
    }
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow, when a short page has an end before its start. The time set next makes automatic
    // scrolling go on from here: with start 40 and scroll 100 the offset is -2000 ms, and 40 +
    // 0.03 * 2000 is 100 again.
    frontEnd.scroll = std::clamp(frontEnd.scroll, start, std::max(start, end));
    // Times wrap, so the offset, which is negative, is added as an unsigned number.
    frontEnd.pageChangeTime = CFrameTimer::nonPausingTime +
                              static_cast<uint32_t>(SaturatingCast<int32_t>(33.333332f * (start - frontEnd.scroll)));
    // Stored after the clamp, so a finger's move is taken over once and the next call is not seen
    // as another drag unless the scroll changes again.
    gMenu.lastScrollSet = frontEnd.scroll;
}

// Prints the label and value held in CStats, so GetStatLine for the wanted row has to be called
// just before. The line appears 95 units above the y given: y = 188 prints at 93.
void PrintStatLine(float y, const RgbaColour& colour, float alpha) {
    CTextPrinter::SetColour(WithAlpha(colour, alpha));
    CTextPrinter::SetLeftAlign();
    CTextPrinter::PrintString(CStats::lineLabel.data(), 50.0f, y - 95.0f);
    CTextPrinter::SetRightJustifyOn();
    CTextPrinter::PrintString(CStats::lineValue.data(), 590.0f, y - 95.0f);
}

// Lays out caption, rating title and score from left to right, each starting after the measured
// width of the one before. The widths depend on the current font and scale, so the caller sets
// those first.
void DrawStatsHeader(int32_t alpha) {
    CTextPrinter::SetLeftAlign();
    CTextPrinter::SetColour(WithAlpha(kWhite, static_cast<float>(alpha)));
    const TextChar* caption = CText::LookupGlobal("CRIMRA");
    CTextPrinter::PrintString(caption, 24.0f, 20.0f);
    const float captionEnd = 24.0f + CTextPrinter::GetStringWidth(caption, true) + 34.0f;
    const TextChar* title = gStats.GetRatingTextKey();
    CTextPrinter::PrintString(title, captionEnd, 20.0f);
    // A 32-bit number takes at most 11 characters and a terminator, which fits in 16.
    std::array<char, 16> score = {};
    std::snprintf(score.data(), score.size(), "%d", gStats.GetRatingScore());
    std::array<TextChar, 16> wide = {};
    TextString::FromAscii(score.data(), wide);
    CTextPrinter::PrintString(wide.data(), captionEnd + CTextPrinter::GetStringWidth(title, true) + 6.0f, 20.0f);
}

struct HistoryEntry {
    std::array<TextChar, CScreenMessages::kTextSize> text = {};
};

/// The entries of the briefs page or the help page, oldest first.
std::vector<HistoryEntry> CollectHistory(bool briefs) {
    std::vector<HistoryEntry> entries;
    if (briefs) {
        for (auto it = CScreenMessages::previousBriefs.rbegin(); it != CScreenMessages::previousBriefs.rend(); ++it) {
            if (it->text == nullptr) {
                continue;
            }
            HistoryEntry& entry = entries.emplace_back();
            // The numbers go first because this call fills the entry's buffer from the source
            // text; the string and the key tokens are then put into that buffer in place.
            CScreenMessages::InsertNumbers(it->text, it->numbers, entry.text);
            CScreenMessages::InsertString(entry.text, it->string);
            CScreenMessages::InsertKeyTokens(entry.text);
        }
    } else {
        // Clamped so that a count outside the array can't index past either end. Counting down
        // puts element 0 last, in the place of the newest entry.
        const int32_t count = std::clamp(CScreenMessages::helpHistoryCount, 0, CScreenMessages::kHelpHistoryLength);
        for (int32_t i = count - 1; i >= 0; --i) {
            HistoryEntry& entry = entries.emplace_back();
            TextString::Copy(entry.text, CScreenMessages::helpHistory[static_cast<size_t>(i)].data());
            CScreenMessages::InsertKeyTokens(entry.text);
        }
    }
    return entries;
}

// Uses the printer's current scale, line gap and wrap, so SetHistoryText must have run. At a
// vertical scale of 0.9 each line takes 16 * 0.9 = 14.4 units plus the line gap. The x of 50 is
// the one the text is printed at; another x would change where lines break.
float EntryHeight(const HistoryEntry& entry) {
    constexpr float kLineHeight = 16.0f;
    const float lines = static_cast<float>(CTextPrinter::GetNumberLines(entry.text.data(), 50.0f));
    return lines * (kLineHeight * CTextPrinter::state.scale.y + CTextPrinter::state.lineGap);
}

// Shared by measuring and drawing, so that both break the text into the same lines.
void SetHistoryText() {
    CTextPrinter::SetFontStyle(FontStyle::Standard);
    CTextPrinter::SetScale(0.6f, 0.9f);
    CTextPrinter::SetLeftAlign();
    CTextPrinter::SetWrapX(590.0f);
}

/// The height of the briefs or of the help texts, as the page lays them out.
float MeasureHistory(const std::vector<HistoryEntry>& entries) {
    SetHistoryText();
    float total = 0.0f;
    for (const HistoryEntry& entry : entries) {
        // The gap of 4 must match the one DrawHistory leaves between entries, or the scroll range
        // would no longer fit the list.
        total += EntryHeight(entry) + 4.0f;
    }
    return total;
}

float FrontEnd_MeasureBriefs(const std::vector<HistoryEntry>& entries) {
    return MeasureHistory(entries);
}

float FrontEnd_MeasureHelp(const std::vector<HistoryEntry>& entries) {
    return MeasureHistory(entries);
}

void DrawHistory(CFrontEnd& frontEnd, bool briefs) {
    const std::vector<HistoryEntry> entries = CollectHistory(briefs);
    const float total = briefs ? FrontEnd_MeasureBriefs(entries) : FrontEnd_MeasureHelp(entries);
    // At the end of this range the oldest entry has come down to about 28 units above the bottom
    // of the virtual screen: the list's lower edge is then at 40 + range + 40, and total is taken
    // off again for the entries below and including it.
    const float range = std::trunc(total + kVirtualScreenHeight - 108.0f);
    FrontEnd_ScrollByPad(frontEnd, 40.0f, range, range + 40.0f, false);
    // Set again before drawing, so that the heights below come from the same settings as the
    // measured total.
    SetHistoryText();
    const int32_t alpha = FrontEnd_PageAlpha(frontEnd);
    // The newest entry stands lowest; the list comes down from the top as the scroll grows.
    float y = frontEnd.scroll + 40.0f;
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        y -= EntryHeight(*it) + 4.0f;
        // Entries are visited from newest to oldest and y only gets smaller, so once one is above
        // 40 the rest are too. Entries below 340 are merely skipped, since older ones higher up
        // may still show.
        if (y < 40.0f) {
            break;
        }
        if (y <= 340.0f) {
            CTextPrinter::SetColour(WithAlpha(kWhite, static_cast<float>(alpha) * Ramp(y, 40, 93, 287, 340)));
            CTextPrinter::PrintString(it->text.data(), 50.0f, y);
            CTextPrinter::DrawNow();
            if (gTouchControls != nullptr) {
                gTouchControls->FlushQueuedSprites();
            }
        }
    }
    // The wrap limit is shared printer state, so the narrower one must not stay behind for text
    // drawn later.
    CTextPrinter::SetWrapX(630.0f);
}

} // namespace

void FrontEnd_DrawStatsPage(CFrontEnd& frontEnd) {
    // Called with kCountLines it gives the number of lines; called with an index, as in the loop
    // below, it prepares that line's label and value.
    const int32_t lines = gStats.GetStatLine(CStats::kCountLines);
    // With 60 lines this is 64 * 19 = 1216, so automatic scrolling runs from 220 to 1436 and then
    // drops back by 1216 to 220.
    const float span = static_cast<float>(lines + 4) * kStatLineGap;
    FrontEnd_ScrollByPad(frontEnd, 220.0f, span, span, true);
    const int32_t alpha = FrontEnd_PageAlpha(frontEnd);
    CTextPrinter::SetFontStyle(FontStyle::Standard);
    CTextPrinter::SetScale(0.75f * 0.7f, 1.0285714f * 0.9f);
    DrawStatsHeader(alpha);
    // The distance a row is moved down once it has left the top. With 60 lines it is 80 * 19 =
    // 1520, so a row at y = 40 goes to 1560, below the rest of the list.
    const float wrap = static_cast<float>(lines + 20) * kStatLineGap;
    for (int32_t i = 0; i < lines; ++i) {
        float y = kStatLineGap * static_cast<float>(i) + kVirtualScreenHeight - frontEnd.scroll;
        while (y < 50.0f) {
            y += wrap;
        }
        if (y < 0.0f || y > kVirtualScreenHeight) {
            continue;
        }
        // The return value is not needed here; the call is made for the label and value that
        // PrintStatLine reads.
        gStats.GetStatLine(i);
        // The fades are of the line's place before the shift, so the lines show between the header and the rows.
        PrintStatLine(y, i % 2 == 0 ? kWhite : kGrey,
                      static_cast<float>(alpha) * Ramp(y, 135.0f, 188.0f, 340.0f, 393.0f));
    }
    CTextPrinter::SetLeftAlign();
}

void FrontEnd_DrawBriefsPage(CFrontEnd& frontEnd) {
    DrawHistory(frontEnd, true);
}

void FrontEnd_DrawHelpPage(CFrontEnd& frontEnd) {
    DrawHistory(frontEnd, false);
}

void FrontEnd_DrawCreditsPage(CFrontEnd& frontEnd) {
    CTextPrinter::SetFontStyle(FontStyle::Standard);
    CTextPrinter::SetScale(0.75f * 0.75f, 0.75f * 1.0285714f);
    CTextPrinter::SetLeftAlign();
    CTextPrinter::SetColour(WithAlpha(kWhite, static_cast<float>(FrontEnd_PageAlpha(frontEnd))));
    // The parity of the press count picks the text, so each further press switches between the
    // two: 0 gives FECR_PS, 1 gives FECR_MK, 2 gives FECR_PS again.
    const char* key = gMenu.creditsPresses % 2 == 0 ? "FECR_PS" : "FECR_MK";
    CTextPrinter::PrintString(CText::LookupGlobal(key), 200.0f, 120.0f);
}

// Draws one link and also tests it for a tap, so a tile reacts to touch only in frames in which it
// is drawn.
void FrontEnd_DrawLinkTile(CFrontEnd& frontEnd, int32_t tile, float x, float y, float width, float height) {
    // The clamp keeps the table lookup within its first three links; the selection below still
    // compares and stores the tile number as passed.
    const MenuLink& link = kMenuLinks[static_cast<size_t>(std::clamp(tile, 0, 2))];
    const int32_t alpha = FrontEnd_PageAlpha(frontEnd);
    const CRect2D rect(x, y, x + width, y + height);
    if (FrontEnd_ControllerInUse() && frontEnd.selectedLink == tile) {
        // Drawn before the picture and 2 units larger on each side, so only a white border remains
        // visible around it.
        CScreenSprite::DrawSolidRect(rect.Grown(2.0f), WithAlpha(kWhite, static_cast<float>(alpha)));
    }
    if (const CScreenSprite* sprite = frontEnd.menuSprites[static_cast<size_t>(link.sprite)].get()) {
        sprite->DrawRect(rect, WithAlpha(kWhite, static_cast<float>(alpha)));
    }
    CTextPrinter::SetFontStyle(FontStyle::Standard);
    CTextPrinter::SetScale(0.4f, 0.6f);
    CTextPrinter::SetCentreOn();
    CTextPrinter::SetCentreSize(width + 24.0f);
    CTextPrinter::SetColour(WithAlpha(kWhite, static_cast<float>(alpha)));
    CTextPrinter::PrintString(CText::LookupGlobal(link.textKey), x + width / 2.0f, y + height + 10.0f);
    float tx = 0.0f;
    float ty = 0.0f;
    if (FrontEnd_GetReleasedTouch(tx, ty) && rect.Contains(tx, ty)) {
        // The tap only selects the tile and raises the confirm flag; the link itself is not
        // followed here.
        frontEnd.selectedLink = tile;
        gMenu.touchConfirm = true;
    }
}

// Only the alpha of the current colour is used: the outline is black and the face white whatever
// colour was set, and the printer is left on white.
void FrontEnd_PrintOutlined(const TextChar* text, float x, float y) {
    // Copied before SetColour is called, since the face needs the caller's alpha after the outline
    // has been printed.
    const RgbaColour colour = CTextPrinter::state.colour;
    CTextPrinter::SetColour(WithAlpha(kBlack, colour.alpha));
    // Four black copies, one unit off along each diagonal, go down first; the white text must come
    // last to lie on top of them.
    for (const CVector2D d : {CVector2D{-1, -1}, {1, -1}, {-1, 1}, {1, 1}}) {
        CTextPrinter::PrintString(text, x + d.x, y + d.y);
    }
    CTextPrinter::SetColour(WithAlpha(kWhite, colour.alpha));
    CTextPrinter::PrintString(text, x, y);
}

namespace {

/// The picture of the touch control that does the action; nothing for an action without one.
void FrontEnd_DrawHelpIcon(TouchControl::Id control, const CRect2D& rect, int32_t alpha) {
    if (control != TouchControl::None && gTouchControls != nullptr) {
        gTouchControls->Control(control).GetTexture().DrawRect(rect, WithAlpha(kWhite, static_cast<float>(alpha)));
    }
}

} // namespace

// Draws a dark panel with two headings and a grid of icons with labels. Positions are percentages
// of the panel, so the grid keeps its proportions when the panel's width changes with the aspect
// ratio.
void FrontEnd_DrawControlsHelp(CFrontEnd& frontEnd) {
    struct Item {
        const char* key;
        TouchControl::Id control;
        float x; ///< Per cent of the panel.
        float y;
    };
    using namespace TouchControl;
    static constexpr Item kItems[] = {
        {"CNT_RUN", Sprint, 4.7f, 14.0f},         {"CNT_PCH", Attack, 30.4f, 14.0f},
        {"CNT_SHT", LockOn, 56.1f, 14.0f},        {"CNT_SCP", ZoomIn, 81.8f, 14.0f},
        {"CNT_THR", AttackLeft, 4.7f, 29.0f},     {"CNT_EXT", EnterVehicle, 30.4f, 29.0f},
        {"CNT_EEX", ExitVehicle, 56.1f, 29.0f},   {"CNT_LFT", SteerLeft, 4.7f, 47.9f},
        {"CNT_RHT", SteerRight, 30.4f, 47.9f},    {"CNT_ACL", Accelerate, 56.1f, 47.9f},
        {"CNT_BRK", Brake, 81.8f, 47.9f},         {"CNT_DAL", LookLeft, 4.7f, 62.9f},
        {"CNT_DAR", LookRight, 30.4f, 62.9f},     {"CNT_STC", VehicleFire, 56.1f, 62.9f},
        {"CNT_HBK", Handbrake, 81.8f, 62.9f},     {"CNT_RTL", SpareLeft, 4.7f, 77.9f},
        {"CNT_RTR", SpareRight, 30.4f, 77.9f},    {"CNT_RAD", None, 56.1f, 77.9f},
        {"CNT_HRN", Horn, 81.8f, 77.9f},          {"CNT_ATM", CameraOnFoot, 4.7f, 92.9f},
        {"CNT_CAM", CameraDriving, 30.4f, 92.9f},
    };
    const float aspect = FrontEnd_Aspect();
    // Wider screens get a narrower panel in menu units, centred on x = 320. At 16:9 it is about
    // 437 wide and starts near 101.
    const float width = 777.1429f / aspect;
    const float left = 320.0f - width / 2.0f;
    constexpr float kTop = 30.0f;
    constexpr float kBottom = 320.0f;
    const int32_t alpha = FrontEnd_PageAlpha(frontEnd);
    // The panel fades in with the page but stops at an alpha of 160, so what is behind it still
    // shows through.
    CScreenSprite::DrawSolidRect(CRect2D(left, kTop, left + width, kBottom),
                                 WithAlpha(kBlack, std::min(160.0f, static_cast<float>(alpha))));
    CTextPrinter::SetFontStyle(FontStyle::Standard);
    CTextPrinter::SetScale(0.7f, 1.0f);
    CTextPrinter::SetLeftAlign();
    CTextPrinter::SetColour(WithAlpha(kWhite, static_cast<float>(alpha)));
    FrontEnd_PrintOutlined(CText::LookupGlobal("CNT_FOT"), left + 0.047f * width, kTop + 2.0f);
    FrontEnd_PrintOutlined(CText::LookupGlobal("CNT_CAR"), left + 0.047f * width, kTop + 0.32f * (kBottom - kTop));
    constexpr float kIcon = 20.0f;
    // Equal to the step between the x values in the table, such as 4.7 to 30.4.
    const float column = 0.257f * width;
    for (const Item& item : kItems) {
        const float x = left + item.x / 100.0f * width;
        // The table's y marks the bottom of the icon, hence the subtraction: 14 per cent gives 30
        // + 40.6 - 20 = 50.6 for its top.
        const float y = kTop + item.y / 100.0f * (kBottom - kTop) - kIcon;
        const float iconWidth = kIcon / aspect * 1.4285715f;
        FrontEnd_DrawHelpIcon(item.control, CRect2D(x, y, x + iconWidth, y + kIcon), alpha);
        // The label's box ends with its column.
        CTextPrinter::SetWrapX(x + column - 4.0f);
        CTextPrinter::SetBackgroundOn();
        CTextPrinter::SetBackgroundColour(WithAlpha(kBlack, static_cast<float>(alpha)));
        CTextPrinter::SetColour(WithAlpha(kWhite, static_cast<float>(alpha)));
        CTextPrinter::PrintString(CText::LookupGlobal(item.key), x + iconWidth + 4.0f, y + 4.0f);
        // Turned off after each label, so the black box does not carry over to other text.
        CTextPrinter::SetBackgroundOff();
    }
    CTextPrinter::SetWrapX(630.0f);
}

// Draws stations 0 to 10 in a row and handles a tap on them. The sprites are found by adding the
// station number to RadioFirst, so they must stay consecutive and in station order.
void FrontEnd_DrawRadioLogos(CFrontEnd& frontEnd, float x, float y) {
    constexpr float kLogoGap = 37.0f;
    constexpr float kLogoHeight = 35.0f;
    const float width = 50.0f / FrontEnd_Aspect();
    const int32_t alpha = FrontEnd_PageAlpha(frontEnd);
    float tx = 0.0f;
    float ty = 0.0f;
    const bool released = FrontEnd_GetReleasedTouch(tx, ty);
    for (int32_t station = 0; station <= 10; ++station) {
        const float left = x + kLogoGap * static_cast<float>(station);
        const CRect2D rect(left, y, left + width, y + kLogoHeight);
        if (station == gOptions.radioStation) {
            CScreenSprite::DrawSolidRect(rect.Grown(1.0f), WithAlpha(kWhite, static_cast<float>(alpha)));
        }
        if (const CScreenSprite* logo =
                frontEnd.menuSprites[static_cast<size_t>(MenuSprite::RadioFirst + station)].get()) {
            logo->DrawRect(rect, WithAlpha(kWhite, static_cast<float>(alpha)));
        }
        if (released && rect.Contains(tx, ty)) {
            // A tap also moves the menu selection to the entry that controls the radio, so that
            // pad input carries on from there. A page without such an entry keeps its selection.
            const CMenuPage& page = GetMenuPage(frontEnd.currentPage);
            for (int32_t i = 0; i < page.CountEntries(); ++i) {
                if (page.entries[i].action == eMenuAction::RadioStation) {
                    frontEnd.selectedEntry = i;
                }
            }
            // Tapping the station already chosen changes nothing, so its preview is not started
            // again.
            if (station != gOptions.radioStation) {
                gOptions.radioStation = static_cast<uint8_t>(station);
                CSoundFrontEnd::SetRadioStation(gOptions.radioStation);
                FrontEnd_StartRadioPreview(station);
            }
        }
    }
    CTextPrinter::SetFontStyle(FontStyle::Standard);
    CTextPrinter::SetScale(0.4f, 0.6f);
    CTextPrinter::SetLeftAlign();
    CTextPrinter::SetColour(WithAlpha(kWhite, static_cast<float>(alpha)));
    CTextPrinter::PrintString(CText::LookupGlobal("FEA_CST"), x + 10.0f, y + 115.0f);
}

// ---- The scrolling lists of the development pages ----

void FrontEnd_DrawScrollList(CFrontEnd& frontEnd) {
    const CMenuPage& page = GetMenuPage(frontEnd.currentPage);
    const int32_t count = page.CountEntries();
    // Measured in rows and may be fractional: at 3.4 the loop starts at row 3, drawn at 112 - 0.4
    // * 31.25 = 99.5, and row 4 follows at 130.75.
    const float scroll = gMenu.listScroll[static_cast<size_t>(frontEnd.currentPage)];
    const auto first = static_cast<int32_t>(std::floor(scroll));
    const int32_t alpha = FrontEnd_PageAlpha(frontEnd);
    // The nearest row is the selected one, 3 at a scroll of 3.4 and 4 at 3.6. The max keeps the
    // bounds valid on a page without entries, where the selection is 0.
    frontEnd.selectedEntry = std::clamp(static_cast<int32_t>(std::lround(scroll)), 0, std::max(count - 1, 0));
    CTextPrinter::SetFontStyle(FontStyle::Display);
    CTextPrinter::SetCentreOn();
    CTextPrinter::SetCentreSize(kVirtualScreenWidth);
    float tx = 0.0f;
    float ty = 0.0f;
    // A release fast enough to be a fling already has the first or last row as its target, so it
    // must not also count as a tap and replace that target.
    const bool released = FrontEnd_GetReleasedTouch(tx, ty) && std::abs(gMenu.scrollList.speed) <= kScrollFlingSpeed;
    for (int32_t row = 0; row < kScrollRowsShown && first + row < count; ++row) {
        const int32_t index = first + row;
        if (index < 0) {
            continue;
        }
        const CMenuEntry& entry = page.entries[static_cast<size_t>(index)];
        const bool selected = index == frontEnd.selectedEntry;
        const float scale = selected ? 1.0f : 0.75f;
        const float y = kScrollFirstRow + kScrollRowGap * (static_cast<float>(index) - scroll);
        CTextPrinter::SetScale(0.75f * scale, 1.0285714f * scale);
        CTextPrinter::SetColour(WithAlpha(selected ? kMenuRed : kWhite, static_cast<float>(alpha)));
        CTextPrinter::PrintString(CText::LookupGlobal(entry.text.View()), 320.0f, y);
        // A tap on a row makes the list glide to it, as a tap on a card turns the ring.
        if (released && ty >= y && ty < y + kScrollRowGap) {
            gMenu.scrollList.hasTarget = true;
            gMenu.scrollList.target = static_cast<float>(index);
        }
    }
}

// Combines finger drag, glide to a target and pad steps into the page's list position, then clamps
// it. The drag state lives in gMenu.scrollList and carries over between frames; a target may also
// come from a tap seen in FrontEnd_DrawScrollList.
void FrontEnd_ScrollListInput(CFrontEnd& frontEnd, float seconds) {
    MenuDrag& drag = gMenu.scrollList;
    float& scroll = gMenu.listScroll[static_cast<size_t>(frontEnd.currentPage)];
    const int32_t count = GetMenuPage(frontEnd.currentPage).CountEntries();
    drag.amount = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    if (drag.touch == MenuDrag::kNoTouch) {
        for (int32_t slot = 0; slot < Input_MaxTouches(); ++slot) {
            if (Input_GetTouchState(slot) == InputState::Pressed && FrontEnd_GetTouch(slot, x, y)) {
                drag.touch = slot;
                // Starting from the finger's own position means the first touch moves nothing;
                // only later changes count.
                drag.lastPosition = y;
                drag.speed = 0.0f;
            }
        }
    } else if (FrontEnd_GetTouch(drag.touch, x, y)) {
        drag.amount = y - drag.lastPosition;
        drag.lastPosition = y;
        // Without elapsed time there is no speed to compute, and the check avoids a division by
        // zero. A move of 80 units in 1/30 second gives 2400, which is enough for a fling.
        drag.speed = seconds > 0.0f ? drag.amount / seconds : 0.0f;
        // Tested after the movement is taken, so the finger's last step still counts.
        if (Input_GetTouchState(drag.touch) == InputState::Released) {
            drag.touch = MenuDrag::kNoTouch;
            if (std::abs(drag.speed) > kScrollFlingSpeed) {
                drag.hasTarget = true;
                // A downward fling brings earlier rows into view and so aims at the first row; an
                // upward one aims at the last.
                drag.target = drag.speed > 0.0f ? 0.0f : static_cast<float>(count - 1);
            }
        }
    }
    if (drag.hasTarget) {
        const float step = kScrollTargetSpeed * seconds;
        // Landing exactly on the target once it is within one step keeps the list from swinging
        // back and forth around it.
        if (std::abs(drag.target - scroll) <= step) {
            scroll = drag.target;
            drag.hasTarget = false;
        } else {
            scroll += drag.target > scroll ? step : -step;
        }
    }
    // Subtracted because the rows follow the finger: moving down by 31.25 units lowers the
    // position by one row.
    scroll -= drag.amount / kScrollRowGap;
    // Time builds up even while the pad is idle, so a press after a pause acts at once, while a
    // held pad moves at most about five rows a second.
    drag.padRepeat += seconds;
    const int menuY = CPad::Player().MenuY();
    if (menuY != 0 && drag.padRepeat >= kScrollRepeat) {
        drag.padRepeat = 0.0f;
        scroll += menuY > 0 ? 1.0f : -1.0f;
    }
    scroll = std::clamp(scroll, 0.0f, static_cast<float>(std::max(count - 1, 0)));
    // Settles on a whole row only at rest. Rounding during a glide would undo its small steps: at
    // 1/30 second a step is 0.2 of a row, which rounds back to where it began.
    if (drag.touch == MenuDrag::kNoTouch && !drag.hasTarget) {
        scroll = std::round(scroll);
    }
}

void FrontEnd_DrawLoadingMessage(const char* key) {
    SetDefaultRenderStates();
    CScreenSprite::BeginFrame();
    // Without a picture the box and its message are still drawn.
    if (CScreenSprite* picture = LoadingScreen_GetPicture()) {
        picture->DrawRect(kWholeScreen, kWhite);
    }
    // The box has an alpha of 210, so alpha blending must be on before it is drawn for the picture
    // to show through.
    SceneRenderState::Set(SceneState::BlendEnable, true);
    SceneRenderState::Set(SceneState::SrcBlend, SceneBlend::SrcAlpha);
    SceneRenderState::Set(SceneState::DestBlend, SceneBlend::InvSrcAlpha);
    CScreenSprite::DrawSolidRect(CRect2D(120.0f, 150.0f, 520.0f, 228.0f), {50, 50, 50, 210});
    CTextPrinter::SetFontStyle(FontStyle::Heading);
    CTextPrinter::SetScale(0.45f, 0.8f);
    CTextPrinter::SetCentreOn();
    CTextPrinter::SetCentreSize(380.0f);
    CTextPrinter::SetColour(kMenuRed);
    // A null key is replaced by an empty one, so the lookup never receives a null pointer.
    CTextPrinter::PrintString(CText::LookupGlobal(key != nullptr ? key : ""), 320.0f, 170.0f);
    CTextPrinter::DrawNow();
}
