// What the message boards say, and the dot font that they say it in.
#include "effects/scenery/ScrollingBoards.h"

#include "base/Random.h"
#include "effects/GameClock.h"
#include "frontend/Stats.h"
#include "frontend/menus/Options.h"

#include <array>
#include <span>

namespace {

// Five columns a character, bit 4 the top row and bit 0 the bottom one, from space to 'Z'. ')' is drawn as an
// apostrophe and '(' as a rising stroke.
constexpr std::array<uint8_t, 295> kFont = {
    0x00, 0x00, 0x00, 0x00, 0x00, // space
    0x00, 0x00, 0x1D, 0x00, 0x00, // !
    0x00, 0x18, 0x00, 0x18, 0x00, // "
    0x0A, 0x1F, 0x0A, 0x1F, 0x0A, // #
    0x09, 0x15, 0x1F, 0x15, 0x12, // $
    0x19, 0x1A, 0x04, 0x0B, 0x13, // %
    0x0A, 0x15, 0x15, 0x0A, 0x05, // &
    0x00, 0x00, 0x18, 0x00, 0x00, // '
    0x01, 0x02, 0x04, 0x08, 0x10, // (
    0x00, 0x00, 0x18, 0x00, 0x00, // )
    0x15, 0x0E, 0x1F, 0x0E, 0x15, // *
    0x04, 0x04, 0x1F, 0x04, 0x04, // +
    0x00, 0x01, 0x02, 0x00, 0x00, // ,
    0x04, 0x04, 0x04, 0x04, 0x04, // -
    0x00, 0x00, 0x01, 0x00, 0x00, // .
    0x01, 0x02, 0x04, 0x08, 0x10, // /
    0x0E, 0x11, 0x11, 0x11, 0x0E, // 0
    0x00, 0x09, 0x1F, 0x01, 0x00, // 1
    0x09, 0x13, 0x15, 0x15, 0x09, // 2
    0x11, 0x15, 0x15, 0x15, 0x0A, // 3
    0x1C, 0x04, 0x04, 0x1F, 0x04, // 4
    0x1D, 0x15, 0x15, 0x15, 0x12, // 5
    0x0E, 0x15, 0x15, 0x15, 0x02, // 6
    0x10, 0x10, 0x13, 0x14, 0x18, // 7
    0x0A, 0x15, 0x15, 0x15, 0x0A, // 8
    0x08, 0x15, 0x15, 0x15, 0x0E, // 9
    0x00, 0x00, 0x0A, 0x00, 0x00, // :
    0x00, 0x01, 0x0A, 0x00, 0x00, // ;
    0x04, 0x0A, 0x11, 0x00, 0x00, // <
    0x0A, 0x0A, 0x0A, 0x0A, 0x0A, // =
    0x00, 0x00, 0x11, 0x0A, 0x04, // >
    0x08, 0x10, 0x15, 0x14, 0x08, // ?
    0x0E, 0x11, 0x17, 0x15, 0x0C, // @
    0x0F, 0x14, 0x14, 0x14, 0x0F, // A
    0x1F, 0x15, 0x15, 0x15, 0x0A, // B
    0x0E, 0x11, 0x11, 0x11, 0x11, // C
    0x1F, 0x11, 0x11, 0x11, 0x0E, // D
    0x1F, 0x15, 0x15, 0x15, 0x11, // E
    0x1F, 0x14, 0x14, 0x14, 0x10, // F
    0x0E, 0x11, 0x11, 0x15, 0x17, // G
    0x1F, 0x04, 0x04, 0x04, 0x1F, // H
    0x00, 0x11, 0x1F, 0x11, 0x00, // I
    0x02, 0x01, 0x01, 0x01, 0x1E, // J
    0x1F, 0x04, 0x04, 0x0A, 0x11, // K
    0x1F, 0x01, 0x01, 0x01, 0x01, // L
    0x1F, 0x08, 0x04, 0x08, 0x1F, // M
    0x1F, 0x08, 0x04, 0x02, 0x1F, // N
    0x0E, 0x11, 0x11, 0x11, 0x0E, // O
    0x1F, 0x14, 0x14, 0x14, 0x08, // P
    0x0E, 0x11, 0x15, 0x12, 0x0D, // Q
    0x1F, 0x14, 0x14, 0x16, 0x09, // R
    0x09, 0x15, 0x15, 0x15, 0x12, // S
    0x10, 0x10, 0x1F, 0x10, 0x10, // T
    0x1E, 0x01, 0x01, 0x01, 0x1E, // U
    0x1C, 0x02, 0x01, 0x02, 0x1C, // V
    0x1E, 0x01, 0x06, 0x01, 0x1E, // W
    0x11, 0x0A, 0x04, 0x0A, 0x11, // X
    0x10, 0x08, 0x07, 0x08, 0x10, // Y
    0x11, 0x13, 0x15, 0x19, 0x11, // Z
};

/// Rewritten with the clock each time it is chosen; it does not tick while it scrolls.
std::array<char, 21> gTimeLine = {'T', 'H', 'E', ' ', 'T', 'I', 'M', 'E', ' ', 'I', 'S',
                                  ' ', '1', '2', ':', '3', '4', ' ', ' ', ' ', ' '};
// "THE TIME IS " fills indexes 0 to 11, so the hour digits stand at 12 and 13, the colon at 14 and
// the minute digits at 15 and 16. Changing the wording of the line means moving both positions.
constexpr size_t kHoursAt = 12;
constexpr size_t kMinutesAt = 15;
constexpr int kMostTries = 64; ///< A set always has a second text; this only bounds an unlucky run.

// Overwrites four digits in the one shared array and returns a view of that array, not a copy.
// Every view handed out earlier therefore shows the new time too, and all of them have the same
// address, which Choose relies on. The view carries the length, as the array has no terminating
// zero.
std::string_view FillTimeLine() {
    const auto twoDigits = [](size_t at, unsigned value) {
        // The second modulo keeps the result a single digit whatever the value: 7 gives "07" and
        // 123 gives "23".
        gTimeLine[at] = static_cast<char>('0' + value / 10 % 10);
        gTimeLine[at + 1] = static_cast<char>('0' + value % 10);
    };
    twoDigits(kHoursAt, CGameClock::hours);
    twoDigits(kMinutesAt, CGameClock::minutes);
    return {gTimeLine.data(), gTimeLine.size()};
}

/// Three texts for the story's progress: the later ones once the script has set the news flags.
std::string_view ByProgress(const std::array<std::string_view, 3>& texts) {
    // The second flag is tested first, so it wins whatever the first one holds. With both at zero
    // the first text is used.
    if (gStats.storyFlags[1] != 0) {
        return texts[2];
    }
    return gStats.storyFlags[0] != 0 ? texts[1] : texts[0];
}

// The order is fixed by ByProgress: before any flag, after flag 0, after flag 1.
constexpr std::array<std::string_view, 3> kTunnelNews = {
    "HARBOUR TUNNEL CLOSED FOR REPAIRS . . . DRIVERS ASKED TO USE THE COAST ROAD . . . ",
    "HARBOUR TUNNEL TO REOPEN NEXT WEEK SAY ENGINEERS . . . ",
    "HARBOUR TUNNEL OPEN AGAIN . . . TRAFFIC FLOWS BETWEEN THE ISLANDS . . . ",
};
constexpr std::array<std::string_view, 3> kBridgeNews = {
    "STORM DAMAGE KEEPS SALT BRIDGE SHUT . . . FERRY ONLY UNTIL FURTHER NOTICE . . . ",
    "SALT BRIDGE REPAIRS AHEAD OF SCHEDULE . . . ",
    "SALT BRIDGE REOPENS . . . MAYOR CUTS THE RIBBON . . . ",
};

// Several sets share this one text. Its address is the same in each of them, so Choose recognises
// it as a repeat.
constexpr std::string_view kPromo = "HALDEN - THE TOWN THAT NEVER SLEEPS . . . ";
constexpr std::string_view kLuggage = "PLEASE DO NOT LEAVE LUGGAGE UNATTENDED . . . ";

// DrawEntry gives 0 to 6 for this set, so the default branch stands for entry 6 alone.
std::string_view NewsTicker(int entry) {
    switch (entry) {
    case 0:
        return "HARBOUR FISHERIES UP 4 . . . NORTHLIGHT POWER DOWN 2 . . . GULL AIR STEADY . . . ";
    case 1:
        return "CRIME WAVE HITS OLD TOWN . . . POLICE CHIEF PROMISES MORE PATROLS . . . ";
    case 2:
        return "SALTWORKS SHARES SOAR . . . ANCHOR BANK FALLS 3 . . . ";
    case 3:
        return ByProgress(kTunnelNews);
    case 4:
        return ByProgress(kBridgeNews);
    case 5:
        return FillTimeLine();
    default:
        // In French and German the clock takes the place of the promotion, so two of the seven
        // entries lead to it. Both return the same address and count as one text in Choose.
        return gOptions.language == GameLanguage::French || gOptions.language == GameLanguage::German ? FillTimeLine()
                                                                                                      : kPromo;
    }
}

// Twelve entries: 0 to 7 are shows, 8 and 9 the news shared with the ticker, 10 the clock and 11
// the promotion.
std::string_view Listings(int entry) {
    // The array is local, but its views point at string literals, which last for the whole run.
    // That is why a view may be returned from here.
    constexpr std::array<std::string_view, 8> kShows = {
        "NOW SHOWING: THE GULL WHO KNEW TOO MUCH . . . ",
        "TONIGHT: FOG OVER HALDEN - A HARBOUR MYSTERY . . . ",
        "COMING SOON: LIGHTHOUSE KEEPER 3 - THE DARK RETURNS . . . ",
        "LAST WEEK: CRABS OF THE DEEP IN 3D . . . ",
        "LIVE ON STAGE: THE NET MENDERS CHOIR . . . ",
        "NOW SHOWING: TWO FERRIES AND A STORM . . . ",
        "MIDNIGHT SCREENING: ATTACK OF THE HERRING . . . ",
        "FAMILY MATINEE: LITTLE TUGBOAT GOES TO SEA . . . ",
    };
    // There is no lower bound here: the entry must not be negative, which the masking in DrawEntry
    // ensures.
    if (entry < 8) {
        return kShows[static_cast<size_t>(entry)];
    }
    switch (entry) {
    case 8:
        return ByProgress(kTunnelNews);
    case 9:
        return ByProgress(kBridgeNews);
    case 10:
        return FillTimeLine();
    default:
        return kPromo;
    }
}

// Five entries, 0 to 4, with the promotion as the last.
std::string_view Security(int entry) {
    switch (entry) {
    case 0:
        return "WELCOME TO HALDEN . . . ";
    case 1:
        return "PLEASE HAVE YOUR PASSPORT READY . . . ";
    case 2:
        return "PLACE ALL METAL OBJECTS ON THE TRAY . . . ";
    case 3:
        return FillTimeLine();
    default:
        return kPromo;
    }
}

// Four entries, to match the two bits that DrawEntry takes; 3 falls to the default and shows the
// clock.
std::string_view Airport(int entry) {
    switch (entry) {
    case 0:
        return "WELCOME TO HALDEN SKERRY AIRPORT . . . ";
    case 1:
        return kLuggage;
    case 2:
        return "SHORT STAY PARKING - FOLLOW THE BLUE SIGNS . . . ";
    default:
        return FillTimeLine();
    }
}

// Eleven entries: 1 to 8 are adverts and 9 is the clock. Both 0 and 10 end at the promotion, so it
// is drawn twice as often as any single advert.
std::string_view Shops(int entry) {
    constexpr std::array<std::string_view, 8> kAdverts = {
        "FRESH FISH DAILY AT MARTA)S STALL . . . ",
        "ANCHOR OUTFITTERS - RAINCOATS HALF PRICE . . . ",
        "DOCKSIDE DINER - BREAKFAST ALL DAY . . . ",
        "GULL RADIO - NEW SETS IN STORE NOW . . . ",
        "SALT AND PEPPER KITCHENWARE - SALE ENDS SUNDAY . . . ",
        "NORTHLIGHT LAMPS - BRIGHTER NIGHTS FOR LESS . . . ",
        "THE ROPE LOCKER - KNOTS TIED WHILE YOU WAIT . . . ",
        "HARBOUR BOOKS - THREE FOR TWO ON SEA STORIES . . . ",
    };
    // The adverts start at entry 1, hence the shift: entry 1 reads index 0 and entry 8 reads index
    // 7.
    if (entry >= 1 && entry <= 8) {
        return kAdverts[static_cast<size_t>(entry - 1)];
    }
    return entry == 9 ? FillTimeLine() : kPromo;
}

// Twelve entries: 0 to 9 are adverts, 10 is the clock and 11 the promotion.
std::string_view CarDealer(int entry) {
    constexpr std::array<std::string_view, 10> kAdverts = {
        "SKERRY MOTORS - QUALITY CARS FOR QUALITY PEOPLE . . . ",
        "NO DEPOSIT ON ANY ESTATE CAR THIS MONTH . . . ",
        "TRADE IN YOUR OLD BANGER TODAY . . . ",
        "FREE TANK OF FUEL WITH EVERY NEW COUPE . . . ",
        "SPORTS MODELS NOW IN RED, BLUE AND RED . . . ",
        "ASK ABOUT OUR HARBOUR SALT RUST GUARANTEE . . . ",
        "TEST DRIVES EVERY SATURDAY . . . ",
        "ALL VANS MUST GO . . . ",
        "OPEN LATE ON THURSDAYS . . . ",
        "SKERRY MOTORS - WE DRIVE A HARD BARGAIN . . . ",
    };
    // The last advert is replaced by the first in these two languages, so the first then has two
    // of the twelve entries. This test must come before the general lookup, which would also
    // accept entry 9.
    if (entry == 9 && (gOptions.language == GameLanguage::French || gOptions.language == GameLanguage::German)) {
        return kAdverts[0];
    }
    if (entry < 10) {
        return kAdverts[static_cast<size_t>(entry)];
    }
    return entry == 10 ? FillTimeLine() : kPromo;
}

/// Low 16 bits of a draw modulo the count, or the low two bits for the airport.
int DrawEntry(int kind) {
    // The mask makes the draw 0 to 65535, so the remainder cannot be negative. The split is very
    // slightly uneven: 65536 leaves 2 over when divided by 7, so entries 0 and 1 each get one
    // value more than the others.
    constexpr int kLowBits = 0xFFFF;
    switch (kind) {
    case 0:
        return (Random_Next() & kLowBits) % 7;
    case 2:
    case 6:
        return (Random_Next() & kLowBits) % 12;
    case 3:
        return (Random_Next() & kLowBits) % 5;
    case 4:
        return Random_Next() & 3;
    case 5:
        return (Random_Next() & kLowBits) % 11;
    default:
        // Kinds without a set get a dummy entry, which TextOf ignores.
        return 0;
    }
}

// The kinds here and the counts in DrawEntry belong together. A text added to a set is not shown
// until the count for its kind grows as well, and the entry numbers after it may shift.
std::string_view TextOf(int kind, int entry) {
    switch (kind) {
    case 0:
        return NewsTicker(entry);
    case 2:
        return Listings(entry);
    case 3:
        return Security(entry);
    case 4:
        return Airport(entry);
    case 5:
        return Shops(entry);
    case 6:
        return CarDealer(entry);
    default:
        return {};
    }
}

} // namespace

// Draws again until the text differs from the one that has just ended, so a board does not show
// the same text twice running, short of the limit on tries.
std::string_view BoardMessages::Choose(int kind, std::string_view ended) {
    for (int tries = 0; tries < kMostTries; ++tries) {
        const std::string_view text = TextOf(kind, DrawEntry(kind));
        // An empty text means that the kind has no set, so drawing again would not help and the
        // board keeps what it had.
        if (text.empty()) {
            return ended;
        }
        // Addresses are compared, not characters. The clock line therefore counts as a repeat even
        // when its digits have changed, and an empty view with a null address lets the first draw
        // through.
        if (text.data() != ended.data()) {
            return text;
        }
    }
    return ended;
}

// The 295 bytes are 59 characters of five columns. The columns of a character start at its code
// less 32, times five: 'A' is 65, so 33 * 5 = 165. Many columns are zero, so readers must go by
// the length of the view and not look for a terminator.
std::string_view BoardMessages::Font() {
    return {reinterpret_cast<const char*>(kFont.data()), kFont.size()};
}

// Gives the same storage as the clock entry of the sets, so calling it also refreshes the digits
// of a clock line that is already scrolling.
std::string_view CScrollingBoards::TimeLine() {
    return FillTimeLine();
}
