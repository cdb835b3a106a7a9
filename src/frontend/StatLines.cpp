// The lines of the statistics page.
#include "base/Convert.h"
#include "base/FrameTimer.h"
#include "base/StringUtil.h"
#include "frontend/Stats.h"
#include "frontend/menus/Options.h"
#include "frontend/text/Text.h"
#include "frontend/text/TextPrinter.h"
#include "peds/PedType.h"
#include "peds/player/PlayerInfo.h"

#include <algorithm>
#include <numeric>
#include <string>

namespace {

// Builds the statistics page one line at a time from the records in CStats and values such as the
// game clock. CStats::GetStatLine gives a LineWalker the wanted number and runs the section lists
// in page order; they offer it lines, which it counts. The matching line is written to the static
// CStats::lineLabel and CStats::lineValue, so the next match overwrites it. Many lines are left
// out while they have nothing to show, so a line's number holds only while the records stay as
// they are. When nothing matches, the count is returned: the page's length.
enum class StatFormat { Whole = 0, Decimal = 1, Percent = 2, Money = 3, Degrees = 4 };

// LineWalker::Next writes one blank fewer than the indent, so 2 puts one blank before the label
// and 4 puts three.
constexpr int32_t kSubLine = 2; // Indents.
constexpr int32_t kSubSubLine = 4;
constexpr int32_t kMsPerSecond = 1000;
constexpr int32_t kSecondsPerMinute = 60;

// Decides the decimal sign for FormatStatValue: 12.5 reads "12.50" in English and Japanese,
// "12,50" in the other languages.
bool UsesDecimalComma() {
    return gOptions.language != GameLanguage::English && gOptions.language != GameLanguage::Japanese;
}

// The string is built from the array up to its first zero, so the text and its terminator must fit
// in 64 characters. That suits the short numbers and times of this page, not free text.
std::u16string Widen(std::string_view text) {
    TextChar wide[64];
    TextString::FromAscii(text, wide);
    return wide;
}

/// The standard fonts have a glyph of their own; the language fonts take a stand-in, which two languages replace with
/// their text's sign.
TextChar DegreeSign() {
    constexpr TextChar kStandardDegreeSign = 0xDB;
    if (!CTextPrinter::HasLanguageFont()) {
        return kStandardDegreeSign;
    }
    const bool ownSign = gOptions.language == GameLanguage::Russian || gOptions.language == GameLanguage::Japanese;
    return ownSign ? CText::LookupGlobal("DEG")[0] : u'_';
}

std::u16string FormatStatValue(double value, StatFormat format) {
    if (format == StatFormat::Decimal || format == StatFormat::Money) {
        std::string text = FormatString(format == StatFormat::Money ? "$%.2f" : "%.2f", value);
        if (UsesDecimalComma()) {
            // The format adds no thousands separators, so the decimal point is the only one there
            // is to replace.
            std::replace(text.begin(), text.end(), '.', ',');
        }
        return Widen(text);
    }
    // A double outside the 32-bit range must not be cast to int32_t directly, as the result would
    // be undefined; SaturatingCast stands in between.
    std::u16string text = Widen(std::to_string(SaturatingCast<int32_t>(value)));
    if (format != StatFormat::Whole) {
        text += format == StatFormat::Percent ? u'%' : DegreeSign();
    }
    return text;
}

/// Counts the lines as the page's description names them, and builds the one that is wanted.
class LineWalker {
public:
    explicit LineWalker(int32_t wanted) : wanted(wanted) {}

    // A negative wanted number never matches, so the walk runs to the end and yields the full
    // count.
    bool Found() const { return wanted >= 0 && count > wanted; }
    int32_t Count() const { return count; }

    void Header(std::string_view key, int32_t indent = 0) { Next(key, indent); }

    // The value is formatted only after Next has matched, so lines that are passed over cost
    // little more than a count.
    void Number(std::string_view key, double value, StatFormat format = StatFormat::Whole, int32_t indent = 0) {
        if (Next(key, indent)) {
            SetValue(FormatStatValue(value, format));
        }
    }

    // A value of 0 or less is not even counted, so the lines after it move up by one. A small
    // fraction does count: 0.004 as Decimal gives a line that reads "0.00".
    void NumberIfAny(std::string_view key, double value, StatFormat format = StatFormat::Whole, int32_t indent = 0) {
        if (value > 0.0) {
            Number(key, value, format, indent);
        }
    }

    void OutOf(std::string_view key, StatTally tally) {
        if (Next(key, 0)) {
            // A tally of 12 out of 35 becomes two blanks, "12", the FEST_OO text and "35", with a
            // blank on either side of the text.
            SetValue(u"  " + FormatStatValue(tally.count, StatFormat::Whole) + u' ' + CText::LookupGlobal("FEST_OO") +
                     u' ' + FormatStatValue(tally.total, StatFormat::Whole));
        }
    }

    /// Seconds as minutes:seconds, or minutes as hours:minutes.
    void Time(std::string_view key, int32_t time, int32_t indent = 0) {
        if (Next(key, indent)) {
            // 125 gives " 2:05": 125 / 60 is 2, and the remainder 5 is padded to two digits.
            SetValue(Widen(FormatString(" %d:%02d", time / kSecondsPerMinute, time % kSecondsPerMinute)));
        }
    }

    void TimeIfAny(std::string_view key, int32_t seconds) {
        if (seconds > 0) {
            Time(key, seconds);
        }
    }

    // The value is a text key here, looked up only once the line has matched.
    void AddTextStatLine(std::string_view key, std::string_view valueKey, int32_t indent = 0) {
        if (Next(key, indent)) {
            SetValue(CText::LookupGlobal(valueKey));
        }
    }

private:
    /// True, with the label built, when this is the wanted line.
    bool Next(std::string_view key, int32_t indent) {
        // The comparison uses the count before the increment, so the first line is number 0. After
        // a match the count is past the wanted number, so the rest of the section can run on
        // without overwriting the result.
        if (count++ != wanted) {
            return false;
        }
        // Without the max, an indent of 0 would give -1, which as a size_t is an enormous number
        // of blanks.
        const auto blanks = static_cast<size_t>(std::max(indent - 1, 0));
        std::fill_n(CStats::lineLabel.begin(), blanks, u' ');
        // The label gets only the room behind the blanks, which keeps them in place.
        TextString_StripTokens(CText::LookupGlobal(key), std::span(CStats::lineLabel).subspan(blanks));
        // A header sets no value of its own, so the value left by an earlier request is cleared
        // here. Lines with a value set it after Next returns.
        SetValue(u"");
        return true;
    }

    static void SetValue(const std::u16string& value) { TextString::Copy(CStats::lineValue, value.c_str()); }

    // Counted from 0; a negative number asks for the count alone.
    int32_t wanted = 0;
    // The lines offered so far, which is also the number of the next one.
    int32_t count = 0;
};

void ListProgress(LineWalker& lines, const CStats& s) {
    constexpr uint32_t kMsPerMinute = kMsPerSecond * kSecondsPerMinute;
    constexpr int32_t kPackagesToFind = 100;
    lines.Number("PER_COM", s.GetPercentageProgress(), StatFormat::Percent);
    lines.Number("NMISON", s.missionAttempts);
    lines.Time("ST_TIME", static_cast<int32_t>(CFrameTimer::gameTime / kMsPerMinute));
    // The two clock parts are added before the division, so that their odd milliseconds can still
    // make up a minute. A total of 7,500,000 ms is 125 minutes, which Time shows as " 2:05" in
    // hours and minutes.
    lines.Time("ST_OVTI", static_cast<int32_t>((CFrameTimer::gameTime + CFrameTimer::playTimeBase) / kMsPerMinute));
    lines.Number("DAYSPS", s.daysPassed);
    lines.Number("NUMSHV", s.safehouseVisits);
    lines.OutOf("FEST_RP", s.rampages);
    lines.OutOf("PERPIC", {GetCurrentPlayerInfo().packagesCollected, kPackagesToFind});
}

void ListMayhem(LineWalker& lines, const CStats& s) {
    lines.Number("PE_WAST", s.peopleKilledByPlayer);
    lines.Number("PE_WSOT", s.peopleKilledByOthers);
    lines.Number("CAR_EXP", s.carsDestroyed);
    lines.Number("BOA_EXP", s.boatsDestroyed);
    lines.Number("HEL_DST", s.helicoptersDestroyed);
    lines.Number("TYREPOP", s.tyresPopped);
    lines.Number("ST_STAR", s.wantedStarsAttained);
    lines.Number("ST_STGN", s.wantedStarsEvaded);
    lines.Number("TM_BUST", s.timesArrested);
    lines.Number("TM_DED", s.timesDied);
    lines.Number("ST_HEAD", s.headshots);
    lines.Number("DAYPLC", s.policeBudget, StatFormat::Money);
}

void ListFighting(LineWalker& lines, const CStats& s) {
    const auto firstGang = s.killsByPedType.begin() + ToUnderlying(ePedType::Gang1);
    // One past the last gang. The range relies on the gangs from Gang1 to Gang9 being consecutive
    // in ePedType.
    const auto gangsEnd = s.killsByPedType.begin() + ToUnderlying(ePedType::Gang9) + 1;
    const auto worstHit = std::max_element(firstGang, gangsEnd);
    // Without a single gang kill the line is left out. On a tie max_element returns the first
    // gang; if the third leads, its offset 2 plus 1 gives "ST_GNG3".
    if (*worstHit >= 1) {
        lines.AddTextStatLine("ST_GANG", FormatString("ST_GNG%td", worstHit - firstGang + 1));
    }
    // The start value 0.0 makes the sum a double, so large counts cannot overflow an integer on
    // the way.
    lines.Number("GNG_WST", std::accumulate(firstGang, gangsEnd, 0.0));
    lines.Number("DED_CRI", s.killsByPedType[ToUnderlying(ePedType::Criminal)]);
    lines.NumberIfAny("HTMKLD", s.hitmenKilled);
    lines.Number("KGS_EXP", s.explosivesUsed);
    lines.Number("BUL_FIR", s.bulletsFired);
    lines.Number("BUL_HIT", s.bulletsHit);
    // 30 hits from 120 bullets give 25; the test for 0 avoids dividing by zero before the first
    // shot.
    lines.Number("ACCURA", s.bulletsFired == 0 ? 0.0 : s.bulletsHit * 100.0 / s.bulletsFired, StatFormat::Percent);
    lines.Number("CAR_CRU", s.carsCrushed);
}

void ListDistances(LineWalker& lines, const CStats& s) {
    constexpr float kMilesPerUnit = 0.0005988024f;
    // Korean gets no distance lines, so the sections after this one start five lines earlier.
    if (gOptions.language == GameLanguage::Korean) {
        return;
    }
    const auto distance = [&lines](const char* milesKey, const char* metresKey, float units) {
        const bool miles = gOptions.language == GameLanguage::English;
        // In English 5000 units are shown as 5000 * 0.0005988024, or 2.99 miles; other languages
        // show the units unchanged under the metres key.
        lines.Number(miles ? milesKey : metresKey, miles ? units * kMilesPerUnit : units, StatFormat::Decimal);
    };
    distance("FEST_DF", "FESTDFM", s.distanceOnFoot);
    distance("FEST_DC", "FESTDCM", s.distanceByCar);
    distance("DISTBIK", "DISTBIM", s.distanceByBike);
    distance("DISTBOA", "DISTBOM", s.distanceByBoat);
    distance("TOT_DIS", "TOTDISM", s.distanceOnFoot + s.distanceByCar + s.distanceByBike + s.distanceByBoat);
}

const char* StuntKey(int32_t grade) {
    constexpr const char* kKeys[] = {"NOSTUC", "INSTUN", "PRINST", "DBINST", "DBPINS",
                                     "TRINST", "PRTRST", "QUINST", "PQUINS"};
    // The cast turns a negative grade into a huge number, so one comparison covers both ends: -1
    // and 9 both fall back to "NOSTUC".
    return kKeys[static_cast<size_t>(grade) < std::size(kKeys) ? grade : 0];
}

void ListStunts(LineWalker& lines, const CStats& s) {
    lines.Number("MXCARDM", s.longestJump, StatFormat::Decimal);
    lines.Number("MXCARJM", s.highestJump, StatFormat::Decimal);
    lines.Number("MXFLIP", s.mostFlips);
    lines.Number("MXJUMP", s.mostJumpRotation, StatFormat::Degrees);
    lines.AddTextStatLine("BSTSTU", StuntKey(s.bestStunt));
    lines.OutOf("NOUNIF", s.uniqueJumps);
    lines.Number("ST_WHEE", s.wheelie.seconds);
    lines.Number("ST_WHED", s.wheelie.distance, StatFormat::Decimal);
    lines.Number("ST_STOP", s.stoppie.seconds);
    lines.Number("ST_STOD", s.stoppie.distance, StatFormat::Decimal);
    lines.Number("ST_FAPD", s.longestFacePlant, StatFormat::Decimal);
    lines.Number("ST_2WHE", s.twoWheels.seconds);
    lines.Number("ST_2WHD", s.twoWheels.distance, StatFormat::Decimal);
}

void ListJobs(LineWalker& lines, const CStats& s) {
    lines.NumberIfAny("ST_LOAN", s.loansCollected);
    lines.NumberIfAny("FEST_CC", s.criminalsCaught);
    lines.NumberIfAny("FEST_HV", s.bestPatrolLevel);
    lines.NumberIfAny("PASDRO", s.passengersDropped);
    lines.NumberIfAny("MONTAX", s.taxiMoney, StatFormat::Money);
    lines.NumberIfAny("FEST_LS", s.livesSaved);
    lines.NumberIfAny("FEST_HA", s.bestAmbulanceLevel);
    lines.NumberIfAny("FEST_FE", s.firesExtinguished);
    lines.NumberIfAny("FIRELVL", s.bestFireLevel);
    lines.NumberIfAny("CARSLD", s.carsSold);
    lines.NumberIfAny("MONCAR", s.carSalesMoney, StatFormat::Money);
    lines.NumberIfAny("BIKESLD", s.bikesSold);
    lines.NumberIfAny("MONBIKE", s.bikeSalesMoney, StatFormat::Money);
    // OutOf has no variant that skips an empty tally, so the test is made here.
    if (s.carsExported.count > 0) {
        lines.OutOf("CARSEXP", s.carsExported);
    }
    lines.NumberIfAny("ARN_LVL", s.arenaLevel);
    lines.NumberIfAny("ARN_MON", s.arenaMoney, StatFormat::Money);
    lines.NumberIfAny("ARN_KIL", s.arenaKills);
    lines.NumberIfAny("MONTRS", s.refuseMoney, StatFormat::Money);
    lines.NumberIfAny("PAT_MSP", s.patrolMissionsPassed);
    lines.NumberIfAny("PAT_JOB", s.patrolJobs);
}

void ListPatrolZones(LineWalker& lines, const CStats& s) {
    constexpr const char* kZoneKeys[] = {"IND_ZON", "COM_ZON", "SUB_ZON"};
    // The zone lines below use the same test, above 0, so the header appears exactly when at least
    // one of them does.
    if (std::ranges::max(s.patrolLevelByZone) > 0) {
        lines.Header("PAT_HL");
    }
    // The zone index also picks the key, so kZoneKeys must have at least as many entries as
    // patrolLevelByZone.
    for (size_t zone = 0; zone < s.patrolLevelByZone.size(); ++zone) {
        lines.NumberIfAny(kZoneKeys[zone], s.patrolLevelByZone[zone], StatFormat::Whole, kSubLine);
    }
}

void ListTrials(LineWalker& lines, const CStats& s) {
    lines.TimeIfAny("FSTTRT", s.longestTrialTime);
    if (s.bestHillClimbPosition != CStats::kNoPlacing) {
        lines.Number("BHLPOS", s.bestHillClimbPosition);
    }
    lines.Number("TMSOUT", s.timesOutOfBounds);
}

void ListRaces(LineWalker& lines, const CStats& s) {
    // The position alone decides whether a race is listed. One with a position but no time yet
    // shows " 0:00".
    const auto wasRun = [](const CStats::Race& race) { return race.bestPosition != CStats::kNoPlacing; };
    if (std::ranges::any_of(s.races, wasRun)) {
        lines.Header("TOYRACE");
    }
    for (size_t i = 0; i < s.races.size(); ++i) {
        if (wasRun(s.races[i])) {
            lines.Header(FormatString("TOYRAC%zu", i), kSubLine);
            lines.Number("DBIKEBP", s.races[i].bestPosition, StatFormat::Whole, kSubSubLine);
            lines.Time("DBIKEFL", s.races[i].bestTime);
        }
    }
}

void ListEvents(LineWalker& lines, const CStats& s) {
    for (size_t i = 0; i < s.events.size(); ++i) {
        const CStats::Event& event = s.events[i];
        if (event.bestPosition != CStats::kNoPlacing) {
            lines.Header(FormatString("BSRPS%zu", i));
            lines.Number("DBIKEBP", event.bestPosition, StatFormat::Whole, kSubLine);
            lines.Time("DBIKEFL", event.bestFirstTime);
            lines.Time("DBIKEFT", event.bestSecondTime);
        }
    }
}

void ListHeats(LineWalker& lines, const CStats& s) {
    // An empty heat is marked by 0 and not by kNoPlacing, in line with how RegisterHeatResult
    // keeps the result.
    const auto wasRun = [](const CStats::Heat& heat) { return heat.result != 0; };
    if (std::ranges::any_of(s.heats, wasRun)) {
        lines.Header("DBIKEHE");
    }
    for (size_t i = 0; i < s.heats.size(); ++i) {
        if (wasRun(s.heats[i])) {
            lines.Header(FormatString("DBIKE%zu", i), kSubLine);
            lines.Time("DBIKEFL", s.heats[i].result);
            lines.Time("DBIKEFT", s.heats[i].time);
        }
    }
    lines.NumberIfAny("DBIKEAI", s.heatAirTime, StatFormat::Whole, kSubLine);
}

void ListDeliveries(LineWalker& lines, const CStats& s) {
    if (s.bestCircuitTime > 0) {
        // The record is in milliseconds: 83,500 becomes 83 seconds, shown as " 1:23".
        lines.Time("FEST_GO", s.bestCircuitTime / kMsPerSecond);
    }
    lines.NumberIfAny("ST_MOVI", s.movieStunts);
    lines.NumberIfAny("ST_PHOT", s.photosTaken);
    lines.NumberIfAny("ST_PIZZ", s.pizzasDelivered);
    lines.NumberIfAny("ST_NOOD", s.noodlesDelivered);
    lines.NumberIfAny("MO_TOUR", s.tourMoney, StatFormat::Money);
    lines.NumberIfAny("TA_TOUR", s.touristsGuided);
    lines.NumberIfAny("ST_GARB", s.binsCollected);
    lines.NumberIfAny("ST_ICEC", s.iceCreamsSold);
}

/// Records are numbered from 1 here, as in their keys.
void ListRecords(LineWalker& lines, const CStats& s) {
    const auto score = [&](size_t number) {
        lines.NumberIfAny(FormatString("STHC_%02zu", number), s.highestScores[number - 1]);
    };
    const auto time = [&](size_t number) {
        lines.TimeIfAny(FormatString("STFT_%02zu", number), s.fastestTimes[number - 1]);
    };

    // The calls from here on set the order on the page, which differs from the order of the key
    // numbers.
    score(2);
    for (size_t number = 1; number <= 20; ++number) {
        time(number);
    }
    time(23);
    score(1);
    score(4);
    score(3);
    if (s.lowestScore != CStats::kNoPlacing) {
        lines.Number("STHC_05", s.lowestScore);
    }
    time(21);
    // Record 22 is divided by 1000 as a double to keep its fraction: 12,500 is shown as "12.50".
    // The other times in this table are passed on as whole seconds.
    lines.NumberIfAny("STFT_22", s.fastestTimes[21] / double{kMsPerSecond}, StatFormat::Decimal);
}

void ListPastimes(LineWalker& lines, const CStats& s) {
    lines.NumberIfAny("TOP_SHO", s.topShootingScore);
    lines.NumberIfAny("SHO_RAN", s.shootingRank);
    for (size_t i = 0; i < s.activityScores.size(); ++i) {
        lines.NumberIfAny(FormatString("SC_ACT%zu", i + 1), s.activityScores[i]);
    }
    // The test is on seconds but the line shows whole minutes, so 45 seconds give a line with 0
    // and 150 give 2.
    if (s.courierSeconds > 0) {
        const int32_t wholeMinutes = s.courierSeconds / kSecondsPerMinute;
        lines.Number("FEST_CN", wholeMinutes);
    }
    lines.NumberIfAny("FEST_TR", s.trainRides);
    lines.NumberIfAny("ST_BRK", s.derbyKills);
    lines.NumberIfAny("ST_LTBR", s.longestDerbyTime);
    lines.Number("ST_DRWN", s.timesDrowned);
    lines.NumberIfAny("SEAGULL", s.seagullsShot);
}

void ListRadio(LineWalker& lines, const CStats& s) {
    const auto& times = s.listeningTimes;
    // The last entry has a key of its own; the ones before it are numbered from 0, starting with
    // "FEA_FM0".
    const auto stationKey = [&times](auto station) {
        return station + 1 == times.end() ? "FEA_MP3" : FormatString("FEA_FM%td", station - times.begin());
    };
    // If nothing was heard, both searches would name the first station, so both lines are left
    // out. Ties go to the first entry, so the least heard is the first station still at 0, if
    // there is one.
    if (std::ranges::any_of(times, [](float time) { return time != 0.0f; })) {
        lines.AddTextStatLine("FST_MFR", stationKey(std::max_element(times.begin(), times.end())));
        lines.AddTextStatLine("FST_LFR", stationKey(std::min_element(times.begin(), times.end())));
    }
}

void ListSpending(LineWalker& lines, const CStats& s) {
    lines.Number("SPRAYIN", s.resprays);
    lines.Number("ST_WEAP", s.weaponSpending, StatFormat::Money);
    lines.Number("ST_AUTO", s.carRepairSpending);
    lines.Number("ST_DAMA", s.propertyDamage, StatFormat::Money);
    // The counter decides whether properties are listed, the flags decide which.
    // CStats::RegisterPropertyBought changes the two together.
    if (s.propertiesOwned <= 0) {
        return;
    }
    lines.Number("PROPOWN", s.propertiesOwned);
    for (size_t i = 0; i < s.propertyOwned.size(); ++i) {
        if (s.propertyOwned[i]) {
            lines.AddTextStatLine("", FormatString("STPR_%zu", i + 1));
        }
    }
}

void ListImage(LineWalker& lines, const CStats& s) {
    lines.AddTextStatLine("CHASE", CStats::GetChaseTextKey(s.bestChaseValue));
    if (s.outfitsOwned != 0) {
        lines.Header("OUTFITS");
    }
    // Bit n stands for outfit n, and the loop ends once no set bits remain above. A mask of 5
    // lists "OUTF_00" and "OUTF_02" and stops at 3.
    for (int outfit = 0; s.outfitsOwned >> outfit != 0; ++outfit) {
        if (s.outfitsOwned >> outfit & 1) {
            lines.Header(FormatString("OUTF_%02i", outfit), kSubSubLine);
        }
    }
}

// The order here is the order on the page; moving or adding a list renumbers the lines after it.
constexpr void (*kSections[])(LineWalker&, const CStats&) = {
    ListProgress,    ListMayhem,   ListFighting, ListDistances, ListStunts, ListJobs,
    ListPatrolZones, ListTrials,   ListRaces,    ListEvents,    ListHeats,  ListDeliveries,
    ListRecords,     ListPastimes, ListRadio,    ListSpending,  ListImage};

} // namespace

int32_t CStats::GetStatLine(int32_t line) {
    // The budget is drawn from the clock once for each new day and then kept, so repeated requests
    // show the same figure. The remainder 0 to 255 gives 20,435.20 to 85,572.40. This has to come
    // before the walk, because ListMayhem reads it.
    if (policeBudgetDay != daysPassed) {
        policeBudgetDay = daysPassed;
        policeBudget = static_cast<float>(CFrameTimer::gameTime % 256 + 80) * 255.44f;
    }

    LineWalker lines(line);
    for (const auto list : kSections) {
        list(lines, *this);
        if (lines.Found()) {
            return 0;
        }
    }
    // Reached with a negative number or one past the end; the label and value are then left as
    // they were.
    return lines.Count();
}
