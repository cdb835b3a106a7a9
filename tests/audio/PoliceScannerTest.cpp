/*
 * Checks how the scanner turns a place into a queue of word ids and which crimes it accepts.
 * BuildLocationSentence appends a sentence, Service takes the ids off again, and sentenceReady
 * tells whether one is waiting. Each test has a manager of its own, but the zone table and the
 * player info are global, so the fixtures put them back at the end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "audio/manager/AudioManager.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "support/PedFixture.h"
#include "world/ZoneTable.h"

namespace {

/// One district of 100 by 200 units whose name the scanner knows, and one it does not.
struct PoliceScannerTest : testing::Test {
    std::unique_ptr<CAudioManager> manager = std::make_unique<CAudioManager>();

    void SetUp() override {
        CZoneTable::Initialise();
        CZoneTable::CreateZone("DOCKS", ZoneType::Map, 0, {0.0f, 0.0f, -50.0f}, {100.0f, 200.0f, 50.0f});
        CZoneTable::CreateZone("NOWHERE", ZoneType::Map, 0, {500.0f, 0.0f, -50.0f}, {600.0f, 100.0f, 50.0f});
        // The zones and their tree are complete before the scanner sets up its own zone table and
        // before a test asks for a place.
        CZoneTable::BuildTree();
        manager->initialised = true;
        manager->scanner.InitZoneTable();
        manager->scanner.Reset();
    }
    void TearDown() override {
        manager->initialised = false;
        CZoneTable::Initialise();
    }

    // Looks without taking anything. Reading starts at readIndex and wraps at kQueueSize, so a
    // sentence that runs over the end of the array still comes out in order.
    std::vector<int32_t> Queued() const {
        const CPoliceScanner& scanner = manager->scanner;
        std::vector<int32_t> words;
        for (int i = 0; i < scanner.queueCount; ++i) {
            words.push_back(scanner.queue[static_cast<size_t>((scanner.readIndex + i) % CPoliceScanner::kQueueSize)]);
        }
        return words;
    }
};

TEST_F(PoliceScannerTest, LocationSentenceNamesTheQuarterOfTheZone) {
    struct Case {
        float x, y;
        std::vector<int32_t> direction;
    };
    // North or south comes before east or west, and a middle band adds no word of its own. At x =
    // 90 of 100 and y = 190 of 200 both outer bands apply, which gives two words; the centre has a
    // single word instead.
    const Case cases[] = {
        {90.0f, 190.0f, {229, 163}}, // north-east
        {10.0f, 10.0f, {283, 310}},  // south-west
        {50.0f, 100.0f, {96}},       // centre
        {50.0f, 190.0f, {229}},      // north, middle band across
    };
    for (const Case& c : cases) {
        manager->scanner.Reset();
        manager->scanner.BuildLocationSentence(c.x, c.y, 0.0f);
        // Four ids in front and three behind are the same in each case, so a sentence has eight
        // ids with one direction word and nine with two.
        std::vector<int32_t> expected = {248, 250, 246, 204};
        expected.insert(expected.end(), c.direction.begin(), c.direction.end());
        expected.insert(expected.end(), {3918, 248, 5662});
        EXPECT_EQ(Queued(), expected) << c.x << ", " << c.y;
        EXPECT_TRUE(manager->scanner.sentenceReady);
    }
}

TEST_F(PoliceScannerTest, UnknownZonesAndFullQueuesAddNothing) {
    // The first point lies in the zone whose name the scanner does not know, the second outside
    // both zones. Neither may leave part of a sentence behind.
    manager->scanner.BuildLocationSentence(550.0f, 50.0f, 0.0f);
    manager->scanner.BuildLocationSentence(-50.0f, 50.0f, 0.0f);
    EXPECT_TRUE(Queued().empty());
    for (int i = 0; i < 10; ++i) {
        manager->scanner.BuildLocationSentence(50.0f, 100.0f, 0.0f);
    }
    // Eight words a sentence: the seventh starts at 48 ids, and the eighth finds 56 waiting.
    EXPECT_EQ(Queued().size(), 56u);
}

TEST_F(PoliceScannerTest, SentencesDrainEvenWhenNothingCanBePlayed) {
    manager->scanner.BuildLocationSentence(90.0f, 190.0f, 0.0f);
    manager->scanner.BuildLocationSentence(10.0f, 10.0f, 0.0f);
    // The limit of 1,000 frames turns a scanner that never drains into a failed test and not an
    // endless loop.
    for (int frame = 0; frame < 1000 && manager->scanner.sentenceReady; ++frame) {
        manager->scanner.Service();
    }
    EXPECT_FALSE(manager->scanner.sentenceReady);
    EXPECT_EQ(manager->scanner.queueCount, 0);
}

TEST_F(PoliceScannerTest, NoCrimeIsKeptWithoutAWantedPlayer) {
    manager->scanner.ReportCrime(1, {10.0f, 10.0f, 0.0f});
    for (const CPoliceScanner::Report& report : manager->scanner.reports) {
        // Type 0 marks a free slot.
        EXPECT_EQ(report.type, 0);
    }
}

/// The scanner, with a player whom the police want.
class WantedPoliceScannerTest : public test::PedFixture {
protected:
    WantedPoliceScannerTest() {
        CPlayerPed* player = GetCurrentPlayerInfo().ped = Place(new CPlayerPed, {});
        player->wanted.level = 1;
        manager->initialised = true;
        manager->scanner.Reset();
    }
    ~WantedPoliceScannerTest() override {
        manager->initialised = false;
        GetCurrentPlayerInfo().ped = nullptr;
    }

    std::unique_ptr<CAudioManager> manager = std::make_unique<CAudioManager>();
};

TEST_F(WantedPoliceScannerTest, ACrimeDroppedForWantOfASlotStillWaitsOutItsGate) {
    CPoliceScanner& scanner = manager->scanner;
    for (int32_t type = 1; type <= CPoliceScanner::kReports; ++type) {
        scanner.ReportCrime(type, {});
    }
    // The highest slot fills first.
    EXPECT_EQ(scanner.reports[CPoliceScanner::kReports - 1].type, 1);
    EXPECT_EQ(scanner.reports[0].type, CPoliceScanner::kReports);

    // With every slot taken the eleventh type is dropped, and its gate still closes.
    scanner.ReportCrime(11, {1.0f, 2.0f, 3.0f});
    // Slot 0 is freed by hand, so from here on only the gate can turn type 11 away.
    scanner.reports[0].type = 0;
    // The gate counts 500 frames from the dropped report. The refused try at 499 must not start it
    // afresh, or the single frame added next would not open it.
    manager->frameCounter += 499;
    scanner.ReportCrime(11, {1.0f, 2.0f, 3.0f});
    EXPECT_EQ(scanner.reports[0].type, 0);
    manager->frameCounter += 1;
    scanner.ReportCrime(11, {1.0f, 2.0f, 3.0f});
    EXPECT_EQ(scanner.reports[0].type, 11);
}

} // namespace
