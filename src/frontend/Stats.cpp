// Keeping records, and the criminal rating.
#include "frontend/Stats.h"

#include "audio/SoundFrontEnd.h"
#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/Convert.h"
#include "base/StringUtil.h"
#include "control/Cheats.h"
#include "frontend/text/Text.h"
#include "peds/player/PlayerInfo.h"

#include <algorithm>
#include <span>

// Keeps the records of play, saves and restores them, and turns them into a criminal rating. The
// Register methods fold a new value into a record through a few helpers that keep the highest or
// the lowest, and those that take an index ignore one outside its table. WriteBlock and ReadBlock
// both go through VisitBlock, so the two directions share one field order. For the rating,
// GetRatingScore adds up the deeds, RatingNumber maps the score to a number, and GetRatingTextKey
// looks up its text.
CStats gStats;

namespace {

/// The highest score of ratings 1 to 51.
constexpr int32_t kRatingLimits[] = {19,    49,     74,     99,     119,    149,    199,   239,   269,   299,   334,
                                     369,   399,    449,    499,    549,    599,    609,   649,   699,   849,   999,
                                     1004,  1149,   1299,   1499,   1699,   1999,   2099,  2299,  2499,  2749,  2999,
                                     3499,  3999,   4999,   7499,   9999,   19999,  29999, 39999, 49999, 64999, 79999,
                                     99999, 149999, 199999, 299999, 374999, 499999, 999999};
// Scores of 1150 to 1299 lead here; a player who was never arrested gets 24 instead.
constexpr int32_t kJailbirdRating = 25; ///< Needs an arrest.
// One past the end of kRatingLimits, so it takes a score of at least 1,000,000.
constexpr int32_t kTopRating = 52;      ///< Needs kTopRatingMoney too.
constexpr int32_t kTopRatingMoney = 10'000'000;
constexpr int32_t kFirstCheatRating = 53;
/// The lowest score of the first four of those.
constexpr int32_t kCheatRatingLimits[] = {-499, -1999, -3999, -5999};

struct ChaseGrade {
    float limit = 0.0f; ///< Exclusive.
    const char* key = nullptr;
};

// The limits must ascend, because GetChaseTextKey takes the first one above the value. Exactly 20
// is thus already "CHASE2".
constexpr ChaseGrade kChaseGrades[] = {{20, "CHASE1"},    {50, "CHASE2"},    {75, "CHASE3"},    {100, "CHASE4"},
                                       {150, "CHASE5"},   {200, "CHASE6"},   {250, "CHASE7"},   {300, "CHASE8"},
                                       {350, "CHASE9"},   {400, "CHASE10"},  {500, "CHASE11"},  {600, "CHASE12"},
                                       {700, "CHASE13"},  {800, "CHASE14"},  {900, "CHASE15"},  {1000, "CHASE16"},
                                       {1200, "CHASE17"}, {1400, "CHASE18"}, {1600, "CHASE19"}, {1800, "CHASE20"}};

template <typename Table>
bool HasIndex(const Table& table, int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < std::size(table);
}

void KeepHighest(int32_t& record, int32_t value) {
    record = std::max(record, value);
}

// Here 0 is a real value that no positive one can beat, so a record that starts at 0 needs
// KeepFirstOrLowest instead.
void KeepLowest(int32_t& record, int32_t value) {
    record = std::min(record, value);
}

/// For records that are 0 while there is none.
void KeepFirstOrLowest(int32_t& record, int32_t value) {
    // From 0, the values 95, 80 and 90 leave 95, 80 and 80. A registered 0 reads as no record, and
    // the next value replaces it.
    record = record == 0 ? value : std::min(record, value);
}

void TakeListeningTimes(CStats& stats) {
    const std::span<const float> times = CSoundFrontEnd::GetListeningTimes();
    // Copies no more than the shorter side holds; any stations beyond that keep their old times.
    std::copy_n(times.begin(), std::min(times.size(), stats.listeningTimes.size()), stats.listeningTimes.begin());
}

int32_t RatingNumber(int32_t score, bool everArrested) {
    if (score < 0) {
        // Each limit that the score lies below adds one: -499 gives 53, -500 gives 54 and anything
        // below -5999 gives 57.
        return kFirstCheatRating +
               static_cast<int32_t>(std::count_if(std::begin(kCheatRatingLimits), std::end(kCheatRatingLimits),
                                                  [score](int32_t limit) { return score < limit; }));
    }
    // lower_bound finds the first limit that is not below the score, so 19 is still rating 1 and
    // 20 is rating 2. Above the last limit it returns the end, which gives 52.
    const auto rating =
        1 + static_cast<int32_t>(std::lower_bound(std::begin(kRatingLimits), std::end(kRatingLimits), score) -
                                 std::begin(kRatingLimits));
    // A rating whose extra condition is not met drops by just one step, 25 to 24 or 52 to 51.
    // Exactly kTopRatingMoney is not enough.
    const bool unearned = (rating == kJailbirdRating && !everArrested) ||
                          (rating == kTopRating && GetCurrentPlayerInfo().displayedMoney <= kTopRatingMoney);
    return unearned ? rating - 1 : rating;
}

/// Calls `visit` with the saved fields in the order of the block, which has no padding.
template <typename Visitor>
void VisitBlock(CStats& s, Visitor visit) {
    // The fold over the comma operator visits the arguments strictly from left to right.
    const auto fields = [&](auto&... field) { (visit(field), ...); };
    const auto table = [&](auto& rows) { std::for_each(std::begin(rows), std::end(rows), visit); };
    // Saves one member of all rows before the next member, so the block holds all race times and
    // then all race positions, whatever the order inside the struct.
    const auto column = [&](auto& rows, auto member) {
        for (auto& row : rows) {
            visit(row.*member);
        }
    };

    fields(s.peopleKilledByPlayer, s.peopleKilledByOthers, s.carsDestroyed, s.boatsDestroyed, s.tyresPopped,
           s.bulletsFired);
    table(s.killsByPedType);
    fields(s.helicoptersDestroyed, s.progressMade, s.totalProgress, s.explosivesUsed, s.bulletsHit, s.carsCrushed,
           s.headshots, s.wantedStarsAttained, s.wantedStarsEvaded, s.timesArrested, s.timesDied, s.daysPassed,
           s.safehouseVisits, s.resprays, s.longestJump, s.highestJump, s.mostFlips, s.mostJumpRotation, s.bestStunt,
           s.uniqueJumps.count, s.uniqueJumps.total, s.missionAttempts, s.passengersDropped, s.taxiMoney);
    table(s.storyFlags);
    fields(s.extraLitterShown, s.spareScriptFlag, s.distanceOnFoot, s.distanceByCar, s.distanceByBike, s.distanceByBoat,
           s.distanceFlown, s.livesSaved, s.criminalsCaught, s.firesExtinguished, s.bestPatrolLevel,
           s.bestAmbulanceLevel, s.bestFireLevel, s.photosTaken, s.rampages.count, s.courierSeconds, s.trainRides,
           s.rampages.total, s.totalMissions, s.timesDrowned, s.seagullsShot, s.weaponSpending, s.loansCollected,
           s.movieStunts, s.pizzasDelivered, s.noodlesDelivered, s.tourMoney, s.touristsGuided, s.binsCollected,
           s.iceCreamsSold, s.topShootingScore, s.shootingRank);
    table(s.activityScores);
    fields(s.wheelie.seconds, s.stoppie.seconds, s.twoWheels.seconds, s.wheelie.distance, s.stoppie.distance,
           s.twoWheels.distance, s.longestFacePlant, s.carRepairSpending, s.propertyDamage, s.propertiesOwned,
           s.outfitsOwned, s.derbyKills, s.longestDerbyTime);
    table(s.propertyOwned);
    fields(s.bestChaseValue);
    table(s.fastestTimes);
    table(s.highestScores);
    fields(s.lowestScore, s.killsPending, s.killsBanked);
    table(s.lastMissionPassed);
    fields(s.ratingPenalty, s.carsSold, s.carSalesMoney, s.bikesSold, s.bikeSalesMoney, s.carsExported.count,
           s.carsExported.total, s.arenaLevel, s.arenaMoney, s.arenaKills, s.unlisted.firstCount,
           s.unlisted.secondCount, s.unlisted.bestValue, s.unlisted.sum, s.refuseMoney, s.hitmenKilled, s.patrolJobs,
           s.patrolMissionsPassed);
    table(s.patrolLevelByZone);
    fields(s.longestTrialTime, s.bestCircuitTime, s.heatAirTime, s.unlisted.maximum, s.unlisted.minimum,
           s.bestHillClimbPosition, s.timesOutOfBounds);
    column(s.races, &CStats::Race::bestTime);
    column(s.races, &CStats::Race::bestPosition);
    column(s.events, &CStats::Event::bestPosition);
    column(s.events, &CStats::Event::bestFirstTime);
    column(s.events, &CStats::Event::bestSecondTime);
    column(s.heats, &CStats::Heat::result);
    column(s.heats, &CStats::Heat::time);
    table(s.listeningTimes);
}

} // namespace

void CStats::ResetAll() {
    *this = {};
    // The sound front end keeps its own listening times, so they are copied back in after the rest
    // has been cleared.
    TakeListeningTimes(*this);
}

// Saving changes the records too: pending kills are banked first, so the block holds them in
// killsBanked and has 0 in killsPending. Both preparations must come before the visit.
void CStats::WriteBlock(ByteWriter& out) {
    BankPendingKills();
    TakeListeningTimes(*this);
    VisitBlock(*this, [&out](const auto& field) { out.Write(field); });
}

bool CStats::ReadBlock(ByteReader& in) {
    // Checked before the first field is touched, so a block that is too short leaves the records
    // unchanged.
    if (!in.CanRead(kBlockSize)) {
        return false;
    }
    // T is taken from the field, so each read uses the same width as the matching write.
    VisitBlock(*this, [&in]<typename T>(T& field) { field = in.Read<T>(); });
    // Ends the mission key with a zero whatever the block held, so that reading it as a string
    // stops in time.
    lastMissionPassed[sizeof(TextKey) - 1] = 0;
    return true;
}

void CStats::RegisterFastestTime(int32_t index, int32_t seconds) {
    if (HasIndex(fastestTimes, index)) {
        KeepFirstOrLowest(fastestTimes[index], seconds);
    }
}

void CStats::RegisterHighestScore(int32_t index, int32_t score) {
    if (HasIndex(highestScores, index)) {
        KeepHighest(highestScores[index], score);
    }
}

// The script lowers any of five records by one index: the lowest score and the four that follow it in the save.
void CStats::RegisterLowestValue(int32_t index, int32_t value) {
    switch (index) {
    case 0:
        KeepLowest(lowestScore, value);
        break;
    case 1:
        // This record is a float, so it cannot go through KeepLowest.
        bestChaseValue = std::min(bestChaseValue, static_cast<float>(value));
        break;
    case 2:
        KeepLowest(ratingPenalty, value);
        break;
    case 3:
        KeepLowest(killsPending, value);
        break;
    case 4:
        KeepLowest(killsBanked, value);
        break;
    default:
        break;
    }
}

void CStats::RegisterRaceTime(int32_t race, int32_t seconds) {
    if (HasIndex(races, race)) {
        KeepFirstOrLowest(races[race].bestTime, seconds);
    }
}

// This is what makes a race appear on the statistics page; a time alone does not.
void CStats::RegisterRacePosition(int32_t race, int32_t position) {
    if (HasIndex(races, race)) {
        KeepLowest(races[race].bestPosition, position);
    }
}

void CStats::RegisterEventPosition(int32_t event, int32_t position) {
    if (HasIndex(events, event)) {
        KeepLowest(events[event].bestPosition, position);
    }
}

void CStats::RegisterEventFirstTime(int32_t event, int32_t seconds) {
    if (HasIndex(events, event)) {
        KeepFirstOrLowest(events[event].bestFirstTime, seconds);
    }
}

void CStats::RegisterEventSecondTime(int32_t event, int32_t seconds) {
    if (HasIndex(events, event)) {
        KeepFirstOrLowest(events[event].bestSecondTime, seconds);
    }
}

void CStats::RegisterHeatResult(int32_t heat, int32_t result) {
    if (HasIndex(heats, heat)) {
        KeepFirstOrLowest(heats[heat].result, result);
    }
}

void CStats::RegisterHeatTime(int32_t heat, int32_t seconds) {
    if (HasIndex(heats, heat)) {
        KeepFirstOrLowest(heats[heat].time, seconds);
    }
}

void CStats::RegisterFestHv(int32_t level) {
    KeepHighest(bestPatrolLevel, level);
}

// This level and the fire level each add 10 points a step to the rating score; the patrol level
// adds none.
void CStats::RegisterFestHa(int32_t level) {
    KeepHighest(bestAmbulanceLevel, level);
}

void CStats::RegisterFirelvl(int32_t level) {
    KeepHighest(bestFireLevel, level);
}

void CStats::RegisterLtbr(int32_t time) {
    KeepHighest(longestDerbyTime, time);
}

void CStats::RegisterFsttrt(int32_t seconds) {
    longestTrialTime = longestTrialTime == 0 ? seconds : std::max(longestTrialTime, seconds);
}

// Kept in milliseconds, unlike most times here; the page divides by 1000.
void CStats::RegisterFestGo(int32_t milliseconds) {
    KeepFirstOrLowest(bestCircuitTime, milliseconds);
}

void CStats::RegisterBhlpos(int32_t position) {
    KeepLowest(bestHillClimbPosition, position);
}

// The unlisted records are saved with the others but have no line on the statistics page.
void CStats::RegisterBestValue(int32_t value) {
    KeepFirstOrLowest(unlisted.bestValue, value);
}

void CStats::RegisterMaxValue(int32_t value) {
    KeepHighest(unlisted.maximum, value);
}

void CStats::RegisterMinValue(int32_t value) {
    KeepFirstOrLowest(unlisted.minimum, value);
}

void CStats::RegisterPropertyBought(int32_t property) {
    // The flag is tested first, so registering the same property twice counts it once.
    if (HasIndex(propertyOwned, property) && !propertyOwned[property]) {
        propertyOwned[property] = 1;
        AddTo(propertiesOwned, 1);
    }
}

void CStats::RegisterOutfit(int32_t outfit) {
    // The mask has 16 bits, so outfits 0 to 15 are accepted and others are ignored. Outfit 3 sets
    // the value 8.
    if (outfit >= 0 && outfit < std::numeric_limits<uint16_t>::digits) {
        outfitsOwned |= 1u << outfit;
    }
}

void CStats::AddTo(int32_t& counter, int32_t amount) {
    // The sum is made in 64 bits, where two 32-bit numbers cannot overflow, and only then
    // narrowed.
    counter = SaturatingCast<int32_t>(int64_t{counter} + amount);
}

// The rating score counts banked kills only, so pending ones matter once they have been moved
// here. Clearing them makes a second call add nothing.
void CStats::BankPendingKills() {
    AddTo(killsBanked, killsPending);
    killsPending = 0;
}

float CStats::GetListeningTime(int32_t station) const {
    return HasIndex(listeningTimes, station) ? listeningTimes[station] : 0.0f;
}

float CStats::GetPercentageProgress() const {
    // A total of 0 would divide by zero, and progress beyond the total is held at 100.
    return totalProgress == 0.0f ? 0.0f : std::min(progressMade * 100.0f / totalProgress, 100.0f);
}

int32_t CStats::GetRatingScore() const {
    constexpr int64_t kLowestScore = -10000;
    constexpr int32_t kBulletsBeforeAccuracyCounts = 100;

    // Summed in 64 bits so that large counters cannot overflow. With 200 kills, 2 helicopters, 20
    // rescues, arrests and fires together, 50,000 in money, levels 3 and 2, and 10 deaths and
    // arrests, this is 200 + 60 + 20 + 10 + 50 - 30 = 310.
    int64_t deeds = int64_t{killsBanked} + 30LL * helicoptersDestroyed + livesSaved + criminalsCaught +
                    firesExtinguished + GetCurrentPlayerInfo().money / 5000 +
                    10 * (int64_t{bestAmbulanceLevel} + bestFireLevel) - 3 * (int64_t{timesDied} + timesArrested);
    // Only with cheats or a penalty can the deeds fall below 0, down to -10,000, which opens the
    // way to ratings 53 to 57. Otherwise they stop at 0.
    if (CCheats::CheatsUsed || ratingPenalty >= 1) {
        deeds = std::max(deeds - ratingPenalty, kLowestScore);
    } else {
        deeds = std::max<int64_t>(deeds, 0);
    }

    auto score = SaturatingCast<int32_t>(deeds);
    // Accuracy counts from the 101st bullet on, so a few lucky shots earn nothing. Hitting with
    // half of them adds 250, which takes 310 to 560.
    if (bulletsFired > kBulletsBeforeAccuracyCounts) {
        score = SaturatingCast<int32_t>(static_cast<float>(score) +
                                        static_cast<float>(bulletsHit) / static_cast<float>(bulletsFired) * 500.0f);
    }
    // Full progress is worth 1000 points. Half of it takes 560 to 1060, which is rating 24.
    if (totalProgress != 0.0f) {
        score = SaturatingCast<int32_t>(static_cast<float>(score) + progressMade / totalProgress * 1000.0f);
    }
    return score;
}

// Returns the text found under a key such as "RATNG24", not the key itself, whereas
// GetChaseTextKey returns a key that still has to be looked up.
const TextChar* CStats::GetRatingTextKey() const {
    return CText::LookupGlobal(FormatString("RATNG%d", RatingNumber(GetRatingScore(), timesArrested >= 1)));
}

const char* CStats::GetChaseTextKey(float chaseValue) {
    for (const ChaseGrade& grade : kChaseGrades) {
        if (!(chaseValue >= grade.limit)) { // Written so that a value that is no number gets the first grade.
            return grade.key;
        }
    }
    // Reached from 1800 upwards, where the table has no limit left.
    return "CHASE21";
}
