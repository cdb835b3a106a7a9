/*
 * Draws one menu frame: the title screens until gMenu.ready is set, then the page that
 * frontEnd.currentPage names. FrontEnd_Draw settles which page and row are current,
 * FrontEnd_DrawScreen paints the background, steps the two fade counters and chooses between title
 * screens and page, and FrontEnd_DrawPage layers the page's pieces from back to front. Text goes
 * through CTextPrinter, whose settings are shared and outlast a call, so the list settings are put
 * back between pieces. Drawing also moves state on: the fades, the legal stages and the prompt's
 * pulse advance here, so a second draw in a frame would speed them up.
 */
#include "frontend/menus/FrontEnd.h"

#include "base/Convert.h"
#include "base/FrameTimer.h"
#include "control/Input.h"
#include "control/touch/TouchscreenControls.h"
#include "frontend/menus/MapView.h"
#include "frontend/menus/MenuDrawing.h"
#include "frontend/menus/MenuState.h"
#include "frontend/menus/Options.h"
#include "frontend/text/ScreenSprite.h"
#include "frontend/text/Text.h"
#include "frontend/text/TextPrinter.h"
#include "host/GameState.h"
#include "host/HostBridge.h"
#include "host/save/SaveGame.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace MenuDrawing;

namespace {

constexpr RgbaColour kBlack{0, 0, 0, 255};
// Top of the first row, in virtual screen units. A page with a title starts its rows 34 units
// lower, though the title bar itself is drawn further down, from 340 to 414.
constexpr float kNoTitleRowsY = 40.0f;
constexpr float kTitleRowsY = 74.0f;

// Indexed by gOptions.language, so the order must follow the values of that enum. LoadLegalPicture
// clamps to 0 to 7, the eight names here; a language added to the list needs that limit raised
// too.
const char* const kLegalPictures[] = {"LegalText_English",  "LegalText_French",  "LegalText_German",
                                      "LegalText_Italian",  "LegalText_Spanish", "LegalText_Russian",
                                      "LegalText_Japanese", "LegalText_Korean"};

// Indexed by MenuIcon: FrontEnd_LoadMenuIcons puts the picture of name i at icon i, so the order
// must match the enum. A list shorter than MenuIcon::Count still compiles and leaves null names at
// its end.
const char* const kIconNames[static_cast<size_t>(MenuIcon::Count)] = {
    "menu_Border_white", "menu_Border",    "menu_Border_selected", "menu_Audio", "menu_Brief",  "menu_Controls",
    "menu_Delete",       "menu_Display2",  "menu_Language",        "menu_Save",  "menu_Cheats", "menu_Settings",
    "menu_ResumeGame",   "menu_StartGame", "menu_Stats",           "menu_Help",  "menu_Quit",   "menu_Menu",
    "menu_Shopping",     "menu_vorlan",
};

// The base text state for rows. FrontEnd_DrawPage calls it before the page's contents, after the
// navigation hint and after the title bar, because each of those may leave its own alignment and
// wrapping in the printer. It does not touch the line gap, the drop shadow or the colour.
void SetListTextState() {
    CTextPrinter::SetBackgroundOff();
    CTextPrinter::SetPropOn();
    CTextPrinter::SetCentreOff();
    CTextPrinter::SetJustifyOn();
    CTextPrinter::SetBackgroundOnlyTextOn();
    CTextPrinter::SetWrapX(630.0f);
    CTextPrinter::SetRightJustifyWrap(38.0f);
}

// ---- The title screens ----

void LoadLegalPicture(bool second) {
    // The clamp keeps a stored language outside the table from reading past its end: 9 would load
    // the Korean picture.
    const auto language = static_cast<size_t>(std::clamp(static_cast<int32_t>(gOptions.language), 0, 7));
    std::string name = kLegalPictures[language];
    if (second) {
        name += "_2";
    }
    // The second picture replaces the first in the same member, so one legal picture is held at a
    // time.
    gMenu.legalPicture = CScreenSprite::NewFromName(name.c_str());
}

// Stages: 0 is the prompt, 1 the first picture, 2 the second, 3 the end. DrawTitleScreens calls
// this at the middle of a fade, when LegalAlpha is near 0, so the change of picture is not seen.
void AdvanceLegalStage() {
    switch (gMenu.legalStage) {
    case 0:
        LoadLegalPicture(false);
        // A value just above 0 starts the timeout, since RunLegalTimer adds time only to a timer
        // that is already positive.
        gMenu.legalTimer = 0.001f;
        gMenu.legalStage = 1;
        break;
    case 1:
        LoadLegalPicture(true);
        gMenu.legalTimer = 0.001f;
        gMenu.legalStage = 2;
        // Without a second picture, stage 1 goes to 3 in a single step, and the player does not
        // have to dismiss an empty stage.
        if (!gMenu.legalPicture->HasPicture()) {
            gMenu.legalPicture.reset();
            gMenu.legalStage = 3;
        }
        break;
    default:
        gMenu.legalPicture.reset();
        gMenu.legalStage = 3;
        break;
    }
    // Once this is true FrontEnd_DrawScreen draws the page in place of the title screens, so the
    // second half of the last fade is not played.
    gMenu.ready = gMenu.legalStage >= 3;
}

/// 1 to 0 over the first half of the fade, then back to 1.
float LegalAlpha() {
    if (gMenu.legalFade <= 0.0f) {
        return 1.0f;
    }
    // legalFade runs from 1 down to 0: 0.75 gives 0.5, 0.5 gives 0, and 0.25 gives 0.5 again.
    return std::abs(gMenu.legalFade - 0.5f) * 2.0f;
}

// Widths are divided by the aspect and heights are not, which keeps the picture's proportions on
// screens of different shapes. At an aspect of 1.6 it is 486.4 / 1.6 = 304 units wide.
void DrawLegalPicture() {
    const float aspect = FrontEnd_Aspect();
    float width = 486.4f / aspect;
    float height = 170.24f;
    // On a narrow screen the width becomes 486.4 * 1.3157895, about 640, whatever the aspect, and
    // the height shrinks instead. The two cases meet at an aspect of 0.76, where 0.76 * 224 gives
    // the same 170.24, so there is no jump between them.
    if (width > kVirtualScreenWidth) {
        width = aspect * 1.3157895f * width;
        height = aspect * 224.0f;
    }
    const auto alpha = SaturatingCast<int32_t>(LegalAlpha() * 255.0f);
    const CRect2D rect(320.0f - width / 2.0f, kVirtualScreenHeight - height, 320.0f + width / 2.0f,
                       kVirtualScreenHeight);
    if (gMenu.legalPicture != nullptr) {
        gMenu.legalPicture->DrawRect(rect, WithAlpha(kWhite, alpha));
    }
}

// splashPhase climbs from -1 to 1 at 1.4 a second and wraps, so 1 - |phase| goes from 0 to 1 and
// back in about 1.43 seconds. The wrap is not seen because the text is fully transparent at both
// ends.
void DrawSplashPrompt() {
    constexpr CVector2D kPromptAt{320.0f, 336.88f};
    gMenu.splashPhase += 1.4f * gTickSeconds;
    if (gMenu.splashPhase > 1.0f) {
        gMenu.splashPhase = -1.0f;
    }
    const float a = 1.0f - std::abs(gMenu.splashPhase);
    // Brings in the fade towards the first legal picture; it is 1 while no fade runs, leaving the
    // pulse alone.
    const float h = LegalAlpha();
    const TextChar* text = Text(FrontEnd_ControllerInUse() ? "SPLASH2" : "SPLASH");
    CTextPrinter::SetFontStyle(FontStyle::Display);
    CTextPrinter::SetScale(1.0f, 1.1428572f);
    CTextPrinter::SetCentreOn();
    CTextPrinter::SetCentreSize(kVirtualScreenWidth);
    const float offset = CTextPrinter::HasLanguageFont() ? 1.0f : 2.0f;
    // The outline is four copies under the text. The power makes them fade faster than the text:
    // when a * h is 0.5 they get an alpha of about 45, the text about 127.
    CTextPrinter::SetColour(WithAlpha(kBlack, SaturatingCast<int32_t>(std::pow(a * h, 2.5f) * 255.0f)));
    for (const CVector2D d : {CVector2D{-offset, -offset}, {offset, -offset}, {-offset, offset}, {offset, offset}}) {
        CTextPrinter::PrintString(text, kPromptAt.x + d.x, kPromptAt.y + d.y);
    }
    CTextPrinter::SetColour(WithAlpha(kMenuRed, SaturatingCast<int32_t>(a * h * 255.0f)));
    CTextPrinter::PrintString(text, kPromptAt.x, kPromptAt.y);
    gMenu.splashShown = true;
}

void DrawTitleScreens() {
    if (gMenu.legalFade > 0.0f) {
        const float before = gMenu.legalFade;
        gMenu.legalFade -= gTickSeconds;
        // Comparing the values before and after the step finds the crossing once, however long the
        // frame: 0.52 to 0.48 advances the stage, 0.48 to 0.46 does not.
        if (before > 0.5f && gMenu.legalFade <= 0.5f) {
            AdvanceLegalStage();
        }
        gMenu.legalFade = std::max(gMenu.legalFade, 0.0f);
    }
    if (gMenu.legalStage == 1 || gMenu.legalStage == 2) {
        DrawLegalPicture();
    } else if (gMenu.legalStage == 0) {
        DrawSplashPrompt();
    }
}

// In a game the map view is the whole backdrop, and nothing is drawn if there is none. Otherwise
// the bars and the logo go over the background, both centred on 320.
void DrawBackdrop(CFrontEnd& frontEnd) {
    if (Game_IsInGame()) {
        if (gMapView != nullptr) {
            MapView_Draw(*gMapView);
        }
        return;
    }
    // Half the width of the bars: at an aspect of 1.6 they reach 268 units to each side of the
    // centre, the logo 134.
    const float o = 428.8f / FrontEnd_Aspect();
    DrawSprite(frontEnd, MenuSprite::Bars, CRect2D(320.0f - o, 0.64f, 320.0f + o, 300.8f), kWhite);
    DrawSprite(frontEnd, MenuSprite::Logo, CRect2D(320.0f - o / 2.0f, -6.4f, 320.0f + o / 2.0f, 293.76f), kWhite);
}

// When two pages have different side pictures, the old one slides out to the left over the first
// half of carouselFade and the new one slides in from there over the second. Pages that share a
// picture keep it still.
void FrontEnd_DrawSideImage(CFrontEnd& frontEnd) {
    const CMenuPage& page = GetMenuPage(frontEnd.currentPage);
    const CMenuPage& previous = GetMenuPage(frontEnd.previousPage);
    const float width = 402.28574f / FrontEnd_Aspect();
    const int32_t c = frontEnd.carouselFade;
    const CMenuPage* shown = &page;
    float f = 1.0f;
    // f is 1 for a picture in its place and 0 for one moved left by 0.66 of its width. At c = 64
    // the old picture is at f = 0.5, at 128 it is fully out, and at 192 the new one is at 0.5.
    if (c <= 254 && previous.sideImage != page.sideImage) {
        if (c < 129) {
            shown = &previous;
            f = 1.0f - static_cast<float>(c) / 128.0f;
        } else {
            f = std::min(static_cast<float>(c - 128) / 128.0f, 1.0f);
        }
    }
    // Tested after the choice above, so the previous page's picture can still slide out when the
    // new page has none. The range also keeps the sprite index below within the four that start at
    // SideFirst.
    if (shown->sideImage < 1 || shown->sideImage > 4) {
        return;
    }
    const float x = std::trunc((f * 0.66f - 0.66f) * width + static_cast<float>(shown->sideImageX));
    const CScreenSprite* sprite = MenuSpriteAt(frontEnd, MenuSprite::SideFirst + shown->sideImage - 1);
    if (sprite != nullptr) {
        const QuadUvs uvs = QuadUvs::FromRect(CRect2D(0.02f, 0.0f, 0.98f, 1.0f));
        sprite->DrawRectWithUvs(CRect2D(x, 25.6f, x + width, kVirtualScreenHeight),
                                WithAlpha(kWhite, FrontEnd_PageAlpha(frontEnd)), uvs);
    }
}

// Runs on every frame in which the menu is ready, whatever the page, so that the last branch can
// tell the touch controls that no editor is showing.
void DrawTouchEditor(const CFrontEnd& frontEnd) {
    if (gTouchControls == nullptr) {
        return;
    }
    const int32_t page = frontEnd.currentPage;
    const auto isEditor = [](int32_t p) {
        return p == MenuPage::EditOnFoot || p == MenuPage::EditDriving || p == MenuPage::EditFlying;
    };
    const float fade = static_cast<float>(std::min(frontEnd.pageFade, 255)) / 255.0f;
    // The flying editor uses the Driving group. Going from one editor to another takes this
    // branch, so the new one fades in and the old one is not faded out.
    if (isEditor(page)) {
        gTouchControls->DrawEditor(page == MenuPage::EditOnFoot ? eTouchGroup::OnFoot : eTouchGroup::Driving, fade);
    } else if (isEditor(frontEnd.previousPage) && fade < 1.0f) {
        // Fades out the editor just left: at a pageFade of 51, fade is 0.2 and the editor is drawn
        // at 0.8.
        gTouchControls->DrawEditor(
            frontEnd.previousPage == MenuPage::EditOnFoot ? eTouchGroup::OnFoot : eTouchGroup::Driving, 1.0f - fade);
    } else {
        gTouchControls->DrawEditor(eTouchGroup::None, 0.0f);
    }
}

// ---- List pages ----

void DrawNavigationHint(const CFrontEnd& frontEnd) {
    const int32_t page = frontEnd.currentPage;
    if (!FrontEnd_ControllerInUse()) {
        if (frontEnd.pageHasBack && gTouchControls != nullptr) {
            gTouchControls->Control(TouchControl::SteerLeft)
                .GetTexture()
                .DrawRect(CRect2D(598.0625f, 406.0625f, 598.0625f + 54.464287f / FrontEnd_Aspect(), 444.1875f),
                          WithAlpha(kWhite, FrontEnd_PageAlpha(frontEnd)));
        }
        return;
    }
    // These are bare page numbers, so they have to be changed along with the page table if its
    // pages are renumbered.
    const bool information = FrontEnd_IsAnyPage(page, {1, 3, 13, 19, 35, 62});
    const char* key = information ? "NAV_B" : (GetMenuPage(page).HasBackEntry() ? "NAV_AB" : "NAV_A");
    CTextPrinter::SetRightJustifyOn();
    CTextPrinter::SetFontStyle(FontStyle::Display);
    CTextPrinter::SetScale(0.5f, 0.8f);
    CTextPrinter::SetDropShadowPosition(1);
    CTextPrinter::SetDropColour(kBlack);
    CTextPrinter::SetColour(WithAlpha(kWhite, FrontEnd_PageAlpha(frontEnd)));
    CTextPrinter::PrintString(Text(key), 615.0f, 433.0f);
    // SetListTextState does not clear the shadow, so it is switched off here or the rows would
    // inherit it.
    CTextPrinter::SetDropShadowPosition(0);
}

// Leaves right justification and the large title scale in the printer, so FrontEnd_DrawPage sets
// the list state again afterwards.
void DrawTitleBar(const CFrontEnd& frontEnd, const CMenuPage& page) {
    DrawSprite(frontEnd, MenuSprite::TitleBar, CRect2D(0.0f, 340.48f, 640.0f, 414.4f),
               WithAlpha(kWhite, FrontEnd_PageAlpha(frontEnd)));
    const TextChar* title = Text(page.title.View());
    CTextPrinter::SetRightJustifyOn();
    CTextPrinter::SetFontStyle(FontStyle::Display);
    CTextPrinter::SetScale(1.14f, 2.258f);
    CTextPrinter::SetColour(WithAlpha(kBlack, FrontEnd_PageAlpha(frontEnd)));
    // The black copies lie 2 units out from (624, 358) on the diagonals. They must be printed
    // before the white text, or they would cover it.
    for (const CVector2D at : {CVector2D{622, 356}, {626, 356}, {622, 360}, {626, 360}}) {
        CTextPrinter::PrintString(title, at.x, at.y);
    }
    CTextPrinter::SetColour(WithAlpha(kWhite, FrontEnd_PageAlpha(frontEnd)));
    CTextPrinter::PrintString(title, 624.0f, 358.0f);
}

// Gives the text key of the page's first entry, unless the page's state calls for another. The
// result may point into page, so it must not be used after page is gone.
const char* MessageKey(const CFrontEnd& frontEnd, const CMenuPage& page) {
    const int32_t p = frontEnd.currentPage;
    if ((p == MenuPage::LoadConfirm || p == MenuPage::Quit) && frontEnd.mainMenuMode) {
        return "FES_LCG";
    }
    if (p == MenuPage::SaveConfirm) {
        const int32_t slot = frontEnd.chosenSlot;
        // The save confirmation has a key each for empty and occupied slots, cloud or not; the
        // occupied local slot is the case that uses the page's own text.
        const bool empty = SaveGame_GetSlotState(slot) == SaveSlotState::Empty;
        if (IsCloudSlot(slot)) {
            return empty ? "CSAV_QS" : "CSAV_QO";
        }
        return empty ? "FESZ_QZ" : page.entries[0].text.chars.data();
    }
    return page.entries[0].text.chars.data();
}

void DrawPageMessage(const CFrontEnd& frontEnd, const CMenuPage& page) {
    const int32_t p = frontEnd.currentPage;
    const TextChar* text = Text(MessageKey(frontEnd, page));
    const int32_t alpha = FrontEnd_PageAlpha(frontEnd);
    const CVector2D base = FrontEnd_MessageScale(p);
    const float factor = p == MenuPage::MissionFailed ? 1.0f : 0.7f;
    CTextPrinter::SetFontStyle(FontStyle::Display);
    CTextPrinter::SetScale(base.x * factor, base.y * factor);
    CTextPrinter::SetColour(WithAlpha(kWhite, alpha));
    // The editor text is held to an alpha of 127, at most half strength, and is not centred.
    if (FrontEnd_IsAnyPage(p, {MenuPage::EditOnFoot, MenuPage::EditDriving, MenuPage::EditFlying})) {
        const float scale = CTextPrinter::HasLanguageFont() ? 1.05f : 1.0f;
        CTextPrinter::SetScale(base.x * factor * scale, base.y * factor * scale);
        CTextPrinter::SetColour(WithAlpha(kWhite, std::min(alpha, 127)));
        CTextPrinter::SetWrapX(560.0f);
        CTextPrinter::SetLineGap(5.0f);
        CTextPrinter::PrintString(text, 80.0f, 160.0f);
        // SetListTextState would put back the wrap but not the line gap, so both are restored here
        // before returning.
        CTextPrinter::SetLineGap(2.0f);
        CTextPrinter::SetWrapX(630.0f);
        return;
    }
    CTextPrinter::SetCentreOn();
    if (p == MenuPage::MissionFailed) {
        const float width = CTextPrinter::GetStringWidth(text, true);
        // The width was measured at the scale set above, so multiplying by 320 / width makes the
        // text fit: a width of 400 is scaled by 0.8. The factor can be left out because it is 1 on
        // this page.
        if (width > 320.0f) {
            CTextPrinter::SetScale(base.x * 320.0f / width, base.y * 320.0f / width);
        }
        CTextPrinter::SetCentreSize(320.0f);
        CTextPrinter::SetColour(WithAlpha(kBlack, alpha));
        for (const CVector2D d : {CVector2D{-1.5f, 0}, {1.5f, 0}, {0, -1.5f}, {0, 1.5f}}) {
            CTextPrinter::PrintString(text, 320.0f + d.x, 115.0f + d.y);
        }
        CTextPrinter::SetColour(WithAlpha(kWhite, alpha));
        CTextPrinter::PrintString(text, 320.0f, 115.0f);
        return;
    }
    float x = 320.0f;
    float width = 480.0f;
    // A side picture pushes the text to the right. Centred on 420 with a width of 420 it spans 210
    // to 630; on the rating page it spans 160 to 560, and without a picture 80 to 560.
    if (page.sideImage != 0) {
        x = p == MenuPage::Rating ? 360.0f : 420.0f;
        width = p == MenuPage::Rating ? 400.0f : 420.0f;
    }
    CTextPrinter::SetCentreSize(width);
    CTextPrinter::PrintString(text, x, 70.0f);
}

/// The text shown for the entry: its own, or a save slot's name, or the account's state.
void FrontEnd_DrawForceTouchHint(const CFrontEnd& frontEnd, float x) {
    const CMenuEntry* entry = FrontEnd_SelectedEntry(frontEnd);
    if (entry == nullptr) {
        return;
    }
    const char* key = nullptr;
    // The first three entries show a hint only while their option is at its pressure setting; the
    // run and brake entries show theirs whatever their value.
    if (entry->action == eMenuAction::SteeringScheme && gOptions.steeringScheme == SteeringScheme::PressureButtons) {
        key = "3DH_STE";
    } else if (entry->action == eMenuAction::Aiming && gOptions.autoTarget == AutoTarget::OnHardPress) {
        key = "3DH_AIM";
    } else if (entry->action == eMenuAction::LookButtons && gOptions.lookButtonMode == LookButtonMode::Pressure) {
        key = "3DH_DRI";
    } else if (entry->action == eMenuAction::ForceTouchRun) {
        key = "3DH_RUN";
    } else if (entry->action == eMenuAction::ForceTouchBrake) {
        key = "3DH_BRA";
    }
    if (key != nullptr) {
        CTextPrinter::SetLeftAlign();
        CTextPrinter::SetColour(WithAlpha(kWhite, FrontEnd_PageAlpha(frontEnd)));
        CTextPrinter::PrintString(Text(key), x, 320.0f);
    }
}

// The white rectangle is one unit larger on each side and must come first, so that it shows as a
// frame round the colour.
void DrawPlayerColour() {
    CScreenSprite::DrawSolidRect(CRect2D(180.0f, 98.0f, 230.0f, 123.0f), kWhite);
    const std::array<uint8_t, 3>& colour = gMenu.playerColour;
    CScreenSprite::DrawSolidRect(CRect2D(181.0f, 99.0f, 229.0f, 122.0f), {colour[0], colour[1], colour[2], 255});
}

void DrawSpecialPageContents(CFrontEnd& frontEnd, const RowLayout& layout) {
    switch (frontEnd.currentPage) {
    case MenuPage::Links:
        // The number of tiles must agree with kNumLinks in FrontEndInput.cpp, or left and right
        // could select a tile that is not drawn.
        for (int32_t tile = 0; tile < 3; ++tile) {
            const float width = 157.14287f / FrontEnd_Aspect();
            FrontEnd_DrawLinkTile(frontEnd, tile, layout.x + 24.0f + static_cast<float>(tile) * (width + 24.0f), 128.0f,
                                  width, 110.0f);
        }
        break;
    case MenuPage::ControlsHelp:
        FrontEnd_DrawControlsHelp(frontEnd);
        break;
    case MenuPage::PlayerSetup:
        DrawPlayerColour();
        break;
    default:
        break;
    }
}

} // namespace

// May be called again at no cost. The flag is set whatever the loads gave, so an icon that failed
// to load is not tried again until the icons have been released.
void FrontEnd_LoadMenuIcons() {
    if (gMenu.iconsLoaded) {
        return;
    }
    for (size_t i = 0; i < gMenu.icons.size(); ++i) {
        gMenu.icons[i] = CScreenSprite::NewFromName(kIconNames[i]);
    }
    gMenu.iconsLoaded = true;
}

void FrontEnd_ReleaseMenuIcons() {
    for (std::unique_ptr<CScreenSprite>& icon : gMenu.icons) {
        icon.reset();
    }
    // Without this the next FrontEnd_LoadMenuIcons would return at once and leave the array empty.
    gMenu.iconsLoaded = false;
}

void FrontEnd_Draw(CFrontEnd& frontEnd) {
    CTextPrinter::SetAlphaFade(255.0f);
    // A game runs only after the title screens; a menu that opens straight on a page of its own is ready too.
    gMenu.ready = gMenu.ready || Game_IsInGame();
    // Top stands for whichever top page fits, and is replaced before the page table is read.
    // mainMenuMode is tested first, so it decides even when a game is running.
    if (frontEnd.currentPage == MenuPage::Top) {
        if (frontEnd.mainMenuMode) {
            frontEnd.currentPage = frontEnd.resumeSlotValid ? MenuPage::MainTopContinue : MenuPage::MainTop;
        } else if (Game_IsInGame()) {
            frontEnd.currentPage = MenuPage::PauseTop;
            gMenu.ready = true;
        } else {
            frontEnd.currentPage = MenuPage::MainTop;
        }
    }
    const CMenuPage& page = GetMenuPage(frontEnd.currentPage);
    // Row 0 of a message page is text and cannot be chosen, so the selection moves to 1, the row
    // that FirstSelectable gives for such a page.
    if (page.entries[0].action == eMenuAction::TextLine && frontEnd.selectedEntry == 0) {
        frontEnd.selectedEntry = 1;
    }
    CTextPrinter::SetFontStyle(FontStyle::Display);
    FrontEnd_DrawScreen(frontEnd);
}

void FrontEnd_DrawScreen(CFrontEnd& frontEnd) {
    CScreenSprite::BeginFrame();
    CScreenSprite::InitPerFrame();
    CTextPrinter::InitPerFrame();
    // A menu that fades in with both page numbers equal gets black instead of the background,
    // thinning as pageFade grows: at 55 its alpha is 200. A change between two different pages
    // keeps the background at full strength.
    if (frontEnd.pageFade > 254 || frontEnd.previousPage != frontEnd.currentPage) {
        DrawSprite(frontEnd, MenuSprite::Background, kWholeScreen, kWhite);
    } else {
        CScreenSprite::DrawSolidRect(kWholeScreen, WithAlpha(kBlack, 255 - frontEnd.pageFade));
    }
    // Both fades step by frame, not by time: from 0, carouselFade needs 32 frames to reach 255 and
    // pageFade 13.
    if (frontEnd.carouselFade < 255) {
        frontEnd.carouselFade = std::min(frontEnd.carouselFade + 8, 255);
    }
    if (frontEnd.pageFade < 255) {
        frontEnd.pageFade = std::min(frontEnd.pageFade + 20, 255);
    }
    const eMenuPageKind kind = GetMenuPage(frontEnd.currentPage).kind;
    if (kind == eMenuPageKind::Carousel || kind == eMenuPageKind::ScrollList || !gMenu.ready) {
        DrawBackdrop(frontEnd);
    }
    if (gMenu.ready) {
        if (gMapView == nullptr || !gMapView->active) {
            FrontEnd_DrawPage(frontEnd);
        }
        // The printer holds text back, so it is flushed here to put the page's text under the
        // editor's controls rather than over them.
        CTextPrinter::DrawNow();
        DrawTouchEditor(frontEnd);
    } else {
        DrawTitleScreens();
        CTextPrinter::DrawNow();
    }
}

void FrontEnd_DrawPage(CFrontEnd& frontEnd) {
    if (frontEnd.currentPage == MenuPage::Loading) {
        return;
    }
    const CMenuPage& page = GetMenuPage(frontEnd.currentPage);
    SetListTextState();
    // These pages draw their own contents first and then still go through the steps below.
    switch (frontEnd.currentPage) {
    case MenuPage::Statistics:
        FrontEnd_DrawStatsPage(frontEnd);
        break;
    case MenuPage::Briefs:
        FrontEnd_DrawBriefsPage(frontEnd);
        break;
    case MenuPage::HelpHistory:
        FrontEnd_DrawHelpPage(frontEnd);
        break;
    case MenuPage::Credits:
        FrontEnd_DrawCreditsPage(frontEnd);
        break;
    default:
        break;
    }
    DrawNavigationHint(frontEnd);
    SetListTextState();
    // Scroll lists and carousels are drawn whole by their own functions; the title, message and
    // row code below does not run for them.
    if (page.kind == eMenuPageKind::ScrollList) {
        return FrontEnd_DrawScrollList(frontEnd);
    }
    if (page.kind == eMenuPageKind::Carousel) {
        return FrontEnd_DrawCarousel(frontEnd);
    }
    // Under the page's own pieces: the printer draws its text whenever the font style changes, so a picture drawn
    // after the rows would cover the first letters of their labels.
    FrontEnd_DrawSideImage(frontEnd);
    float y = kNoTitleRowsY;
    if (!page.title.Empty()) {
        DrawTitleBar(frontEnd, page);
        y = kTitleRowsY;
    }
    SetListTextState();
    if (page.entries[0].action == eMenuAction::TextLine) {
        DrawPageMessage(frontEnd, page);
    }
    const RowLayout layout = FrontEnd_RowLayoutOf(frontEnd.currentPage, page.sideImage != 0);
    // On the links and controls-help pages the only entry is the way back, which the back button serves; as a row it
    // would lie over the tiles or the panel, and take the tiles' taps.
    if (frontEnd.currentPage != MenuPage::Links && frontEnd.currentPage != MenuPage::ControlsHelp) {
        FrontEnd_DrawRows(frontEnd, page, y, layout);
    }
    DrawSpecialPageContents(frontEnd, layout);
    FrontEnd_DrawForceTouchHint(frontEnd, layout.x);
}
