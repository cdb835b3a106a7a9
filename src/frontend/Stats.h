#pragma once

#include "frontend/text/TextString.h"

#include <array>
#include <cstddef>
#include <cstdint>

class ByteReader;
class ByteWriter;

/// A count and the number that there is to find.
struct StatTally {
    int32_t count = 0;
    int32_t total = 0;
};

/// The best run of one kind of stunt.
struct StuntRecord {
    int32_t seconds = 0;
    float distance = 0.0f;
};

/// The game's statistics: raised by the simulation and the mission script, listed by the statistics page, and saved.
///
/// The capitals in a comment are the key of the field's line on that page. A record time or score is 0 while there
/// is none. Setters ignore an index outside their table.
struct CStats {
    static constexpr size_t kBlockSize = 901;
    static constexpr int32_t kNoPlacing = 0x7FFFFFFF;
    static constexpr size_t kNumPedTypes = 23;
    static constexpr size_t kNumRadioStations = 11; ///< The last is the player's own music.

    /// The placing is kNoPlacing until the race has been run.
    struct Race {
        int32_t bestPosition = kNoPlacing;
        int32_t bestTime = 0; ///< Seconds.
    };
    struct Event {
        int32_t bestPosition = kNoPlacing;
        int32_t bestFirstTime = 0; ///< Seconds.
        int32_t bestSecondTime = 0;
    };
    struct Heat {
        int32_t result = 0; ///< Seconds.
        int32_t time = 0;
    };

    // The story.
    float progressMade = 0.0f;
    float totalProgress = 0.0f;
    int32_t missionAttempts = 0; ///< NMISON
    int32_t missionsPassed = 0;
    int32_t totalMissions = 0;
    TextKey lastMissionPassed{};         ///< Its text is the title of a save.
    std::array<int32_t, 3> storyFlags{}; ///< Set by the script; the news boards follow the first two.
    int32_t extraLitterShown = 0;        ///< Lets the wind blow a fourth kind of litter about.
    int32_t spareScriptFlag = 0;         ///< Set by the script and read by nothing.
    int32_t daysPassed = 0;              ///< DAYSPS
    int32_t safehouseVisits = 0;         ///< NUMSHV
    StatTally rampages;                  ///< FEST_RP

    // Mayhem.
    int32_t peopleKilledByPlayer = 0; ///< PE_WAST
    int32_t peopleKilledByOthers = 0; ///< PE_WSOT
    std::array<int32_t, kNumPedTypes> killsByPedType{};
    int32_t killsPending = 0; ///< Since the last banking; a failed mission discards them.
    int32_t killsBanked = 0;
    int32_t hitmenKilled = 0;         ///< HTMKLD
    int32_t carsDestroyed = 0;        ///< CAR_EXP
    int32_t boatsDestroyed = 0;       ///< BOA_EXP
    int32_t helicoptersDestroyed = 0; ///< HEL_DST
    int32_t tyresPopped = 0;          ///< TYREPOP
    int32_t carsCrushed = 0;          ///< CAR_CRU
    int32_t bulletsFired = 0;         ///< BUL_FIR
    int32_t bulletsHit = 0;           ///< BUL_HIT
    int32_t sniperHits = 0;           ///< The player's sniper bullets that struck a vehicle, ped or object; not saved.
    int32_t headshots = 0;            ///< ST_HEAD
    int32_t explosivesUsed = 0;       ///< KGS_EXP; kilograms.
    int32_t seagullsShot = 0;         ///< SEAGULL
    float propertyDamage = 0.0f;      ///< ST_DAMA; money.

    // The law.
    int32_t wantedStarsAttained = 0; ///< ST_STAR
    int32_t wantedStarsEvaded = 0;   ///< ST_STGN
    int32_t timesArrested = 0;       ///< TM_BUST
    int32_t timesDied = 0;           ///< TM_DED
    int32_t timesDrowned = 0;        ///< ST_DRWN
    float bestChaseValue = 0.0f;     ///< CHASE
    bool showChaseOnHud = false;     ///< Not saved.
    int32_t ratingPenalty = 0;       ///< Taken off the rating.

    // Getting about; distances are in world units.
    float distanceOnFoot = 0.0f;  ///< FEST_DF
    float distanceByCar = 0.0f;   ///< FEST_DC
    float distanceByBike = 0.0f;  ///< DISTBIK
    float distanceByBoat = 0.0f;  ///< DISTBOA
    float distanceFlown = 0.0f;   ///< Not listed.
    float longestJump = 0.0f;     ///< MXCARDM
    float highestJump = 0.0f;     ///< MXCARJM
    int32_t mostFlips = 0;        ///< MXFLIP
    int32_t mostJumpRotation = 0; ///< MXJUMP; degrees.
    int32_t bestStunt = 0;        ///< BSTSTU; a grade from 1 to 8.
    StatTally uniqueJumps;        ///< NOUNIF
    StuntRecord wheelie;          ///< ST_WHEE, ST_WHED
    StuntRecord stoppie;          ///< ST_STOP, ST_STOD
    StuntRecord twoWheels;        ///< ST_2WHE, ST_2WHD
    int32_t longestFacePlant = 0; ///< ST_FAPD

    // Side jobs.
    int32_t passengersDropped = 0;              ///< PASDRO
    int32_t taxiMoney = 0;                      ///< MONTAX
    int32_t livesSaved = 0;                     ///< FEST_LS
    int32_t criminalsCaught = 0;                ///< FEST_CC
    int32_t firesExtinguished = 0;              ///< FEST_FE
    int32_t bestPatrolLevel = 0;                ///< FEST_HV
    int32_t bestAmbulanceLevel = 0;             ///< FEST_HA
    int32_t bestFireLevel = 0;                  ///< FIRELVL
    int32_t photosTaken = 0;                    ///< ST_PHOT
    int32_t courierSeconds = 0;                 ///< FEST_CN
    int32_t trainRides = 0;                     ///< FEST_TR
    float loansCollected = 0.0f;                ///< ST_LOAN
    float movieStunts = 0.0f;                   ///< ST_MOVI
    float pizzasDelivered = 0.0f;               ///< ST_PIZZ
    float noodlesDelivered = 0.0f;              ///< ST_NOOD
    float tourMoney = 0.0f;                     ///< MO_TOUR
    float touristsGuided = 0.0f;                ///< TA_TOUR
    float binsCollected = 0.0f;                 ///< ST_GARB
    float iceCreamsSold = 0.0f;                 ///< ST_ICEC
    float topShootingScore = 0.0f;              ///< TOP_SHO
    float shootingRank = 0.0f;                  ///< SHO_RAN
    std::array<float, 4> activityScores{};      ///< SC_ACT1 to SC_ACT4
    int32_t derbyKills = 0;                     ///< ST_BRK
    int32_t longestDerbyTime = 0;               ///< ST_LTBR
    int32_t carsSold = 0;                       ///< CARSLD
    int32_t carSalesMoney = 0;                  ///< MONCAR
    int32_t bikesSold = 0;                      ///< BIKESLD
    int32_t bikeSalesMoney = 0;                 ///< MONBIKE
    StatTally carsExported;                     ///< CARSEXP
    int32_t arenaLevel = 0;                     ///< ARN_LVL
    int32_t arenaMoney = 0;                     ///< ARN_MON
    int32_t arenaKills = 0;                     ///< ARN_KIL
    int32_t refuseMoney = 0;                    ///< MONTRS
    int32_t patrolJobs = 0;                     ///< PAT_JOB
    int32_t patrolMissionsPassed = 0;           ///< PAT_MSP
    std::array<int32_t, 3> patrolLevelByZone{}; ///< PAT_HL

    // Records.
    std::array<int32_t, 23> fastestTimes{};     ///< STFT_01 to STFT_23; seconds.
    std::array<int32_t, 5> highestScores{};     ///< STHC_01 to STHC_04; the fifth is not listed.
    int32_t lowestScore = kNoPlacing;           ///< STHC_05
    int32_t longestTrialTime = 0;               ///< FSTTRT; seconds.
    int32_t bestCircuitTime = 0;                ///< FEST_GO; milliseconds.
    int32_t bestHillClimbPosition = kNoPlacing; ///< BHLPOS
    int32_t timesOutOfBounds = 0;               ///< TMSOUT
    int32_t heatAirTime = 0;                    ///< DBIKEAI
    std::array<Race, 3> races{};
    std::array<Event, 6> events{};
    std::array<Heat, 10> heats{};

    /// What the script keeps here only to have it saved.
    struct Unlisted {
        int32_t firstCount = 0;
        int32_t secondCount = 0;
        int32_t bestValue = 0;
        int32_t sum = 0;
        int32_t maximum = 0;
        int32_t minimum = 0;
    } unlisted;

    // Spending and belongings.
    int32_t resprays = 0;                    ///< SPRAYIN
    float weaponSpending = 0.0f;             ///< ST_WEAP
    int32_t carRepairSpending = 0;           ///< ST_AUTO
    int32_t propertiesOwned = 0;             ///< PROPOWN
    std::array<uint8_t, 15> propertyOwned{}; ///< STPR_1 to STPR_15
    uint16_t outfitsOwned = 0;               ///< One bit each.
    std::array<float, kNumRadioStations> listeningTimes{};

    // The police budget is made up afresh for each day, and not saved.
    float policeBudget = 0.0f; ///< DAYPLC
    int32_t policeBudgetDay = -1;

    void ResetAll();
    /// Banks the pending kills and takes the radio's listening times first.
    void WriteBlock(ByteWriter& out);
    /// A block that is too short changes nothing.
    bool ReadBlock(ByteReader& in);

    void RegisterFastestTime(int32_t index, int32_t seconds);
    void RegisterHighestScore(int32_t index, int32_t score);
    void RegisterLowestValue(int32_t index, int32_t value);
    void RegisterRaceTime(int32_t race, int32_t seconds);
    void RegisterRacePosition(int32_t race, int32_t position);
    void RegisterEventPosition(int32_t event, int32_t position);
    void RegisterEventFirstTime(int32_t event, int32_t seconds);
    void RegisterEventSecondTime(int32_t event, int32_t seconds);
    void RegisterHeatResult(int32_t heat, int32_t result);
    void RegisterHeatTime(int32_t heat, int32_t seconds);
    void RegisterFestHv(int32_t level);
    void RegisterFestHa(int32_t level);
    void RegisterFirelvl(int32_t level);
    void RegisterLtbr(int32_t time);
    void RegisterFsttrt(int32_t seconds);
    void RegisterFestGo(int32_t milliseconds);
    void RegisterBhlpos(int32_t position);
    void RegisterBestValue(int32_t value);
    void RegisterMaxValue(int32_t value);
    void RegisterMinValue(int32_t value);
    void RegisterPropertyBought(int32_t property);
    void RegisterOutfit(int32_t outfit);

    void AddFestLs() { AddTo(livesSaved, 1); }
    void AddFestCc() { AddTo(criminalsCaught, 1); }
    void AddFestFe() { AddTo(firesExtinguished, 1); }
    void AddFestRp() { AddTo(rampages.count, 1); }
    void AddPatJob() { AddTo(patrolJobs, 1); }
    void AddBrk(int32_t amount) { AddTo(derbyKills, amount); }
    void AddWeap(float amount) { weaponSpending += amount; }
    void AddPizz(float amount) { pizzasDelivered += amount; }
    void AddIcec(float amount) { iceCreamsSold += amount; }
    void SetFestRpTotal(int32_t total) { rampages.total = total; }
    void SetNotShownValue(int32_t value) { totalMissions = value; }
    /// Counters come from saves and scripts, so they saturate rather than overflow.
    static void AddTo(int32_t& counter, int32_t amount);

    void BankPendingKills();
    void DiscardPendingKills() { killsPending = 0; }

    float GetListeningTime(int32_t station) const;
    /// 0 to 100.
    float GetPercentageProgress() const;
    int32_t GetRatingScore() const;
    /// The title that goes with the rating score.
    const TextChar* GetRatingTextKey() const;
    static const char* GetChaseTextKey(float chaseValue);

    /// Builds line `line` of the statistics page in `lineLabel` and `lineValue` and returns 0. For a line past the
    /// last, such as kCountLines, it builds nothing and returns the number of lines.
    int32_t GetStatLine(int32_t line);
    static constexpr int32_t kCountLines = 99999;
    static inline std::array<TextChar, 256> lineLabel{};
    static inline std::array<TextChar, 256> lineValue{};
};

extern CStats gStats;
