// The pictures that the controls swap in, and those that appear inside texts.

#include "base/Convert.h"
#include "control/touch/TouchSituation.h"
#include "control/touch/TouchscreenControls.h"
#include "render/scene/SceneTexture.h"

#include <algorithm>

namespace {

// Loaded ahead by LoadIcons. Icon() fetches a name it does not know on first use, so one left out
// here is loaded only at that moment. FindIconName also returns the hud_mission_ pictures from
// this table.
constexpr const char* kControlPictures[] = {"hud_lockon",
                                            "hud_shoot",
                                            "hud_punch",
                                            "hud_throw",
                                            "hud_driveby_target_left",
                                            "hud_mission_bullion",
                                            "hud_mission_clock",
                                            "hud_mission_kill",
                                            "hud_mission_money",
                                            "hud_mission_lady",
                                            "hud_swapgun",
                                            "hud_pill",
                                            "hud_explosion",
                                            "hud_camerashoot",
                                            "hud_hose",
                                            "hud_loadbar",
                                            "hud_loadprogress",
                                            "hud_radar_save",
                                            "hud_car",
                                            "hud_bike",
                                            "hud_chopper",
                                            "hud_boat",
                                            "hud_plane",
                                            "hud_exitcar",
                                            "hud_exitbike",
                                            "hud_exithelicopter",
                                            "hud_exit",
                                            "hud_exitplane",
                                            "hud_timer",
                                            "hud_timer_french",
                                            "hud_timer_german",
                                            "hud_timer_italian",
                                            "hud_timer_spanish",
                                            "hud_timer_russian",
                                            "hud_timer_japanese",
                                            "hud_timer_korean",
                                            "hud_tut_preview",
                                            "hud_tut_preview_french",
                                            "hud_tut_preview_german",
                                            "hud_tut_preview_italian",
                                            "hud_tut_preview_spanish",
                                            "hud_tut_preview_russian",
                                            "hud_tut_preview_japanese",
                                            "hud_tut_preview_korean"};

// With the hud_mission_ pictures above, these cover all the names that FindIconName and
// ControllerIcon can return, so after LoadIcons a text icon needs no further load. A new name
// returned there belongs here too.
constexpr const char* kTextIcons[] = {"hud_tut_accelerate",
                                      "hud_tut_activate",
                                      "hud_tut_brake",
                                      "hud_tut_camera",
                                      "hud_tut_enter",
                                      "hud_tut_handbrake",
                                      "hud_tut_horn",
                                      "hud_tut_jump",
                                      "hud_tut_lockoncentre",
                                      "hud_tut_punch",
                                      "hud_tut_run",
                                      "hud_tut_shoot",
                                      "hud_tut_rockets",
                                      "hud_tut_tankleft",
                                      "hud_tut_tankright",
                                      "hud_tut_zoomin",
                                      "hud_tut_zoomout",
                                      "hud_tut_throw",
                                      "hud_tut_cellphone",
                                      "hud_tut_buy",
                                      "hud_tut_left",
                                      "hud_tut_right",
                                      "hud_tut_car",
                                      "hud_tut_exit",
                                      "hud_tut_save",
                                      "hud_tut_swapgun",
                                      "hud_tut_lockonright",
                                      "hud_tut_lockonleft",
                                      "hud_tut_pill",
                                      "hud_tut_explosion",
                                      "hud_tut_shootcam",
                                      "hud_tut_boatIn",
                                      "hud_tut_hose",
                                      "hud_tut_radarFlag",
                                      "hud_tut_radarClothes",
                                      "hud_tut_radarSpray",
                                      "hud_tut_radarGun",
                                      "hud_tut_radarBomb",
                                      "hud_tut_controller_LeftStick",
                                      "hud_tut_controller_RightStick",
                                      "hud_tut_controller_L1",
                                      "hud_tut_controller_L2",
                                      "hud_tut_controller_R1",
                                      "hud_tut_controller_R2",
                                      "hud_tut_controller_YButton",
                                      "hud_tut_controller_XButton",
                                      "hud_tut_controller_BButton",
                                      "hud_tut_controller_AButton",
                                      "hud_tut_controller_DUp",
                                      "hud_tut_controller_DDown",
                                      "hud_tut_controller_DLeft",
                                      "hud_tut_controller_DRight",
                                      "hud_tut_controller_Start",
                                      "hud_tut_controller_Back",
                                      "hud_tut_controller_YButtonLarge",
                                      "hud_tut_controller_XButtonLarge",
                                      "hud_tut_controller_BButtonLarge",
                                      "hud_tut_controller_AButtonLarge",
                                      "hud_tut_contact"};

constexpr const char* kFirstNamedIcon = "hud_tut_tick";
// Kept in the icon table, where LoadIcons puts it, so asking for it by name does not displace the
// picture in namedIcon.
constexpr std::string_view kThrowIcon = "hud_tut_throw";
// Slots 0 and 1 give an attack the punch icon, 2 and up the shoot icon.
constexpr int kFirstGunSlot = 2;

/// An icon's name in a text. Only a few of its letters count, so that "BRAKE" and "BR" are the same.
class IconToken {
public:
    explicit IconToken(std::u16string_view letters) : name(letters) {}

    struct Choice {
        TextChar letter = 0;
        const char* icon = nullptr;
    };

    /// 0 past the end.
    TextChar operator[](size_t index) const { return index < name.size() ? name[index] : 0; }

    /// The icon that goes with the letter at `index`.
    const char* Pick(size_t index, std::initializer_list<Choice> choices, const char* otherwise = nullptr) const {
        // The first match wins. An index past the end reads as 0, which matches none of the
        // letters used in this file and so gives the fallback. That argument is worked out before
        // the call even when a choice fits, so it should have no side effects.
        for (const Choice& choice : choices) {
            if ((*this)[index] == choice.letter) {
                return choice.icon;
            }
        }
        return otherwise;
    }

private:
    // A view only: the text it was cut from has to outlive the token.
    std::u16string_view name;
};

/// "BTN" and the button, such as "BTNA", "BTNAL" for the large one, "BTNDU" or "BTNL1".
const char* ControllerIcon(const IconToken& token) {
    // An L in fifth place means the large picture only after A, B, X or Y. After D the same place
    // names the direction, with left as the fallback, so BTNDL and BTND give the same arrow.
    const bool large = token[4] == u'L';
    switch (token[3]) {
    case u'A':
        return large ? "hud_tut_controller_AButtonLarge" : "hud_tut_controller_AButton";
    case u'B':
        return large ? "hud_tut_controller_BButtonLarge" : "hud_tut_controller_BButton";
    case u'X':
        return large ? "hud_tut_controller_XButtonLarge" : "hud_tut_controller_XButton";
    case u'Y':
        return large ? "hud_tut_controller_YButtonLarge" : "hud_tut_controller_YButton";
    case u'D':
        return token.Pick(
            4,
            {{u'D', "hud_tut_controller_DDown"}, {u'R', "hud_tut_controller_DRight"}, {u'U', "hud_tut_controller_DUp"}},
            "hud_tut_controller_DLeft");
    case u'L':
        // Without a digit it is the stick: BTNL1 is the shoulder button, BTNL the left stick.
        return token.Pick(4, {{u'1', "hud_tut_controller_L1"}, {u'2', "hud_tut_controller_L2"}},
                          "hud_tut_controller_LeftStick");
    case u'R':
        return token.Pick(4, {{u'1', "hud_tut_controller_R1"}, {u'2', "hud_tut_controller_R2"}},
                          "hud_tut_controller_RightStick");
    case u'S':
        return "hud_tut_controller_Start";
    default:
        return nullptr;
    }
}

// A token that its own initial does not settle is tried under another's rule.

const char* IconUnderB(const IconToken& token) {
    // BOAT, BRAKE and BUY differ in the second letter. Any other letter gives null, which means no
    // icon.
    return token.Pick(1, {{u'O', "hud_tut_boatIn"}, {u'R', "hud_tut_brake"}, {u'U', "hud_tut_buy"}});
}

const char* IconUnderA(const IconToken& token) {
    const char* attack = TouchSituation::WeaponSlot() < kFirstGunSlot ? "hud_tut_punch" : "hud_tut_shoot";
    // AT is the attack, AC the accelerator; the rest is read by the second letter as under B, so
    // AR gives the brake.
    return token.Pick(1, {{u'T', attack}, {u'C', "hud_tut_accelerate"}}, IconUnderB(token));
}

const char* IconUnderZ(const IconToken& token) {
    // ZOOMOUT and ZOOMIN part at the fifth letter, O or I.
    return token.Pick(4, {{u'O', "hud_tut_zoomout"}, {u'I', "hud_tut_zoomin"}});
}

const char* IconUnderR(const IconToken& token) {
    // The radar icons share the five letters RADAR, so the sixth decides: RADARB is the bomb.
    // Without an A in second place, that letter decides instead. Whatever fits nothing becomes the
    // shoot icon, so this rule never gives null.
    if (token[1] == u'A') {
        return token.Pick(5,
                          {{u'B', "hud_tut_radarBomb"},
                           {u'C', "hud_tut_radarClothes"},
                           {u'F', "hud_tut_radarFlag"},
                           {u'G', "hud_tut_radarGun"},
                           {u'S', "hud_tut_radarSpray"}},
                          "hud_tut_shoot");
    }
    return token.Pick(1, {{u'O', "hud_tut_rockets"}, {u'I', "hud_tut_right"}}, "hud_tut_shoot");
}

const char* IconUnderL(const IconToken& token) {
    // LOCKONR and LOCKONL differ at the seventh letter, and plain LOCKON means the centre. A token
    // such as LI goes on to the rule for R and gives the icon for right.
    if (token[1] == u'O') {
        return token.Pick(6, {{u'R', "hud_tut_lockonright"}, {u'L', "hud_tut_lockonleft"}}, "hud_tut_lockoncentre");
    }
    return token[1] == u'E' ? "hud_tut_left" : IconUnderR(token);
}

const char* IconUnderS(const IconToken& token) {
    // The second letter settles it: SPRINT gives the run icon, SWAP the swapgun one, and an
    // unlisted letter null.
    return token.Pick(1, {{u'A', "hud_tut_save"},
                          {u'H', "hud_tut_shootcam"},
                          {u'P', "hud_tut_run"},
                          {u'U', "hud_tut_activate"},
                          {u'W', "hud_tut_swapgun"}});
}

const char* TurretIcon(const IconToken& token) {
    // TANKR and TANKL are settled by the fifth letter. Tokens that begin with P also arrive here
    // when their second letter is not H, U or I, and what is left is tried by its second letter
    // under S.
    return token.Pick(4, {{u'R', "hud_tut_tankright"}, {u'L', "hud_tut_tankleft"}}, IconUnderS(token));
}

// Sorts by the first letter, then reads only the few further places that tell the known tokens
// apart. An empty token or an unknown initial gives null; for 8, D, F and J the first letter alone
// is enough.
const char* FindIconName(const IconToken& token) {
    switch (token[0]) {
    case u'8':
        return "hud_tut_contact";
    case u'A':
        return IconUnderA(token);
    case u'B':
        return token[1] == u'T' ? ControllerIcon(token) : IconUnderB(token);
    case u'C':
        // CAR and CAM differ in the third letter; anything else is tried at the fifth letter, as
        // for Z.
        return token.Pick(2, {{u'R', "hud_tut_car"}, {u'M', "hud_tut_camera"}}, IconUnderZ(token));
    case u'D':
        return "hud_tut_enter";
    case u'E':
        // The fifth letter is looked at first. EXPLOSION has an O there and a P in third place, so
        // it gives the explosion; EXIT has neither that C nor that P and takes the fallback.
        return token[4] == u'C' ? "hud_tut_right" : token.Pick(2, {{u'P', "hud_tut_explosion"}}, "hud_tut_exit");
    case u'F':
        return "hud_tut_shoot";
    case u'H':
        // HOSE and HORN share two letters, so the third tells them apart; HA is already enough for
        // the handbrake.
        return token[1] == u'A' ? "hud_tut_handbrake" : token.Pick(2, {{u'S', "hud_tut_hose"}, {u'R', "hud_tut_horn"}});
    case u'J':
        return "hud_tut_jump";
    case u'L':
        return IconUnderL(token);
    case u'M':
        return token.Pick(1, {{u'B', "hud_mission_bullion"},
                              {u'C', "hud_mission_clock"},
                              {u'K', "hud_mission_kill"},
                              {u'L', "hud_mission_lady"},
                              {u'M', "hud_mission_money"}});
    case u'P':
        return token.Pick(1, {{u'H', "hud_tut_cellphone"}, {u'U', "hud_tut_punch"}, {u'I', "hud_tut_pill"}},
                          TurretIcon(token));
    case u'R':
        return IconUnderR(token);
    case u'S':
        return IconUnderS(token);
    case u'T':
        return token[1] == u'H' ? "hud_tut_throw" : TurretIcon(token);
    case u'Z':
        return IconUnderZ(token);
    default:
        return nullptr;
    }
}

/// A picture's name becomes part of a path, so it may not lead out of its folder.
bool IsPictureNameLetter(TextChar letter) {
    return letter >= u' ' && letter <= u'~' && letter != u'/' && letter != u'\\';
}

} // namespace

void TouchscreenControls::LoadIcons() {
    for (const char* name : kControlPictures) {
        Icon(name);
    }
    for (const char* name : kTextIcons) {
        Icon(name);
    }
    // Name and picture are set together, because GetNamedIcon compares the name to decide whether
    // the slot must be loaded.
    namedIconName = kFirstNamedIcon;
    namedIcon.LoadPng(kFirstNamedIcon);
}

CScreenSprite& TouchscreenControls::Icon(std::string_view name) {
    // The lookup takes the view as it is, and a string is made only for a new name. The entry
    // stays whatever the load did, so a later request for the name does not load it again.
    auto entry = icons.find(name);
    if (entry == icons.end()) {
        entry = icons.try_emplace(std::string(name)).first;
        // A string_view need not end in a null, so the name is passed from the stored key.
        entry->second.LoadPng(entry->first.c_str());
    }
    return entry->second;
}

// Finds a picture by its own name. All but the throw icon share one slot, so the pointer stays the
// same while its picture changes: a later call with another name replaces what an earlier caller
// got. A name that is too long or has a letter that is not allowed gives null.
CScreenSprite* TouchscreenControls::GetNamedIcon(std::u16string_view token) {
    if (token.size() > SceneTexture::kMaxNameLength || !std::all_of(token.begin(), token.end(), IsPictureNameLetter)) {
        return nullptr;
    }
    // The letters are known to be printable ASCII by now, so narrowing them to char changes none.
    const std::string name(token.begin(), token.end());
    if (name == kThrowIcon) {
        return &Icon(name);
    }
    if (name != namedIconName) {
        namedIconName = name;
        namedIcon.LoadPng(name.c_str());
    }
    return &namedIcon;
}

CScreenSprite* TouchscreenControls::GetTextIconSprite(const TextChar* token) {
    const std::u16string_view rest(token);
    const size_t end = rest.find(u':');
    if (rest.starts_with(u'*')) {
        // A named icon needs its colon: *hud_tut_tick: has it at index 13, so 12 letters are taken
        // from index 1. Without a colon the result is null.
        return end != rest.npos ? GetNamedIcon(rest.substr(1, end - 1)) : nullptr;
    }
    // Here the colon may be missing; end is then npos and the token runs to the end of the text.
    const char* name = FindIconName(IconToken(rest.substr(0, end)));
    return name != nullptr ? &Icon(name) : nullptr;
}

// A null sprite marks a free slot. The icon goes into the first one, and when the queue is full it
// is left out. The pointer is kept until FlushQueuedSprites, so the sprite must live that long.
void TouchscreenControls::QueueIconSprite(CScreenSprite* sprite, const CRect2D& rect, float alpha) {
    for (QueuedIcon& icon : queuedIcons) {
        if (icon.sprite == nullptr) {
            icon = {sprite, rect, alpha};
            return;
        }
    }
}

void TouchscreenControls::FlushQueuedSprites() {
    for (QueuedIcon& icon : queuedIcons) {
        if (icon.sprite != nullptr) {
            const CRect2D& place = icon.rect;
            // In a queued rectangle, right and bottom hold the width and height: left 100 and
            // right 40 span 100 to 140. An alpha of 1 becomes 255.
            DrawTouchPicture(*icon.sprite, {place.left, place.top, place.left + place.right, place.top + place.bottom},
                             kTouchWhite.WithAlpha(SaturatingCast<uint8_t>(255.0f * icon.alpha)));
            // Frees the slot; otherwise the icon would be drawn again at the next flush and the
            // queue would fill up.
            icon = {};
        }
    }
}
