// The per-user store: merging the cloud copy with the local one, the delayed local write and the cloud envelope.

#include "tavira/tvbackend/SaveData.h"

#include "platform/Paths.h"
#include "support/AccountServiceFixture.h"
#include "support/TempDir.h"
#include "tavira/hal/common/Variant.h"
#include "tavira/tvbackend/Account.h"
#include "tavira/tvbackend/BackEnd.h"

#include <filesystem>
#include <string>

#include <gmock/gmock.h>

namespace {

using testing::HasSubstr;
using testing::Not;

// The characters are handed over without a closing zero, so the store gets the JSON's exact
// length.
std::vector<uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

/// The owner's view of the store's steps, in order.
class StepLog final : public SaveDataDelegate {
public:
    // Each step adds its word and a blank to one string, so comparing the whole string checks the
    // order and the number of steps together.
    void saveDataLoaded() override { seen += "loaded "; }
    void saveDataDownloadStarted() override { seen += "download "; }
    void saveDataUploaded() override { seen += "uploaded "; }
    void saveDataUploadStarted() override { seen += "upload "; }
    void saveDataDownloadFailed(int32_t code) override { seen += "download-failed " + std::to_string(code) + " "; }
    void saveDataUploadFailed(int32_t code) override { seen += "upload-failed " + std::to_string(code) + " "; }
    void saveDataLookupDone(int32_t code) override { seen += "lookup " + std::to_string(code) + " "; }

    std::string seen;
};

// The store, the services and the account module are shared by the tests, so SetUp signs in afresh
// and empties the store, and TearDown takes back the delegate, the sign-in flag and the root
// folders.
class TvSaveDataStore : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(service.Ready()) << "the loopback account service did not start";
        Platform::SetRootFolders(folder.Path("bundle/"), folder.Path("user/"));
        std::filesystem::create_directories(folder.Path("user"));
        ASSERT_TRUE(Pump([] { return accountCreate("ida@example.net", "secret-pw-1", "ida", "1990/05/17", 0, "GB"); }));
        // The account module has to be idle before its login and ticket are dropped and a new
        // sign-in by nickname starts.
        ASSERT_TRUE(Pump([] { return !accountIsBusy(); }));
        accountClearLogin();
        accountFreeTicket();
        accountSetCredentials("ida", "secret-pw-1");
        bool failed = false;
        // The wait ends on a refusal as well as on a ticket; the next line tells the two apart.
        ASSERT_TRUE(Pump([&] { return accountGetTicket(&failed) != nullptr || failed; }));
        ASSERT_FALSE(failed);
        // The file is named after an id from the ticket, so the name is known only after the
        // sign-in.
        localName = std::string("user/") + accountTicketField(kTvTicketVorlanId) + ".dat";
        TvSaveData::instance().reset();
    }
    void TearDown() override {
        // A test's StepLog is a local that is gone by now, so the store must not keep its pointer.
        TvSaveData::instance().setDelegate(nullptr);
        TaviraServices::instance().signedIn = false;
        Platform::SetRootFolders("", "");
    }

    static bool Pump(const std::function<bool()>& done) {
        return test::AccountServiceFixture::PumpUntil(done, tvBackEndUpdate);
    }

    test::AccountServiceFixture service;
    test::TempDir folder;
    std::string localName;
};

TEST_F(TvSaveDataStore, TheNewerSaveTimeWinsTheFirstMerge) {
    struct Case {
        const char* envelopeKey;
        int32_t cloudTime;
        int32_t localTime;
        int32_t expected; ///< "pp_version" 1 is the local copy's, 2 the cloud's.
    };
    // A row reads key, cloud time, local time, winner: 100 against 200 leaves the local 1, and the
    // tie at 150 goes to the cloud's 2. The row with the capital S shows that both spellings of
    // the key are read.
    const Case cases[] = {
        {"saveData", 100, 200, 1}, {"saveData", 200, 100, 2}, {"saveData", 150, 150, 2},
        {"SaveData", 100, 200, 1}, {"saveData", -5, 0, 1}, // a missing time would count as -1
    };
    TvSaveData& store = TvSaveData::instance();
    for (const Case& c : cases) {
        folder.WriteText(localName, R"({"pp_version":1,"saveTime":)" + std::to_string(c.localTime) + "}");
        // Without this reset the second row would not be a first arrival, and its cloud copy would
        // be taken without a comparison.
        store.reset();
        store.onReceived(Bytes(std::string(R"({"version":1, "ownerID":"ida", ")") + c.envelopeKey +
                               R"(":{"pp_version":2,"saveTime":)" + std::to_string(c.cloudTime) + "}}"));
        EXPECT_EQ(store.getInt("pp_version"), c.expected) << c.envelopeKey << " " << c.cloudTime << " " << c.localTime;
    }
    // Neither copy holds this key; a missing number reads as -1.
    EXPECT_EQ(store.getInt("tos_version"), -1);

    // Only the first arrival merges; later cloud data is taken as it is.
    store.onReceived(Bytes(R"({"saveData":{"pp_version":3,"saveTime":1}})"));
    EXPECT_EQ(store.getInt("pp_version"), 3);
}

TEST_F(TvSaveDataStore, AChangeIsWrittenLocallyOneSecondLaterAndTheEnvelopeEscapesTheNickname) {
    TvSaveData& store = TvSaveData::instance();
    store.onReceived(Bytes(R"({"saveData":{}})"));
    store.update(1.0f); // the pending start-up write
    // With the start-up write done and its file removed, a file found later must come from the
    // changes below.
    std::filesystem::remove(folder.Path(localName));

    store.setInt("pp_version", 4);
    store.update(0.5f);
    store.setInt("tos_version", 2); // within the second: still one write
    EXPECT_FALSE(std::filesystem::exists(folder.Path(localName)));
    // This is 1.1 seconds after the first change but 0.6 after the second, so the second change
    // has not restarted the delay.
    store.update(0.6f);
    const std::string local = folder.ReadText(localName);
    EXPECT_THAT(local, HasSubstr(R"("pp_version":"4")"));
    EXPECT_THAT(local, HasSubstr(R"("tos_version":"2")"));
    EXPECT_THAT(local, HasSubstr(R"("saveTime":")"));
    EXPECT_THAT(local, Not(HasSubstr("secret-pw-1")));
    EXPECT_THAT(local, Not(HasSubstr(accountTicketField(kTvTicketText))));

    TaviraServices::instance().nickname = R"(ida "the" \ o'ne)";
    const std::string content = store.cloudContent();
    EXPECT_THAT(content, HasSubstr(R"("ownerID":"ida \"the\" \\ o\u0027ne")"));
    hal::SmartPointer<hal::Variant> root = new hal::Variant();
    // Parsing the envelope back shows that the escaped nickname leaves it readable, and that the
    // quoted "4" reads as a number.
    hal::Json(content).parse(root);
    ASSERT_TRUE(root->get("saveData"));
    EXPECT_EQ(root->get("saveData")->getInt("pp_version"), 4);
    EXPECT_EQ(TvSaveData::cloudPath(), "Shared/zrkntr/savedata.json");
    // The services object outlives the test, and TearDown does not clear the nickname.
    TaviraServices::instance().nickname.clear();
}

TEST_F(TvSaveDataStore, TheStoreGoesUpToTheCloudAndComesBackAfterAReset) {
    TvSaveData& store = TvSaveData::instance();
    TaviraServices& services = TaviraServices::instance();
    StepLog steps;
    store.setDelegate(&steps);
    services.signedIn = true;
    const auto tick = [&] {
        services.update(0.1f);
        store.update(0.1f);
    };
    // The whole log is compared, so a step that is missing, repeated or out of order makes the
    // wait fail.
    const auto until = [&](const std::string& seen) {
        return test::AccountServiceFixture::PumpUntil([&] { return steps.seen == seen; }, tick);
    };

    store.checkCloud();
    ASSERT_TRUE(until("lookup 0 ")) << steps.seen; // no cloud file yet
    store.setInt("pp_version", 3);
    store.setInt("tos_version", 5);
    store.scheduleUpload(true);
    ASSERT_TRUE(until("lookup 0 upload uploaded ")) << steps.seen;
    const std::string id = accountTicketField(kTvTicketVorlanId);
    const std::string cloud = service.ServerFile("members/" + id + "/Shared/zrkntr/savedata.json");
    EXPECT_THAT(cloud, HasSubstr(R"("pp_version":"3")"));
    EXPECT_THAT(cloud, HasSubstr(R"("tos_version":"5")"));
    EXPECT_FALSE(service.ServerFilesHold(accountTicketField(kTvTicketText)));

    store.reset();
    // The values are gone from memory, so the 3 and 5 below must have been read in again.
    EXPECT_EQ(store.getInt("pp_version"), -1);
    steps.seen.clear();
    store.checkCloud();
    ASSERT_TRUE(until("download loaded ")) << steps.seen;
    EXPECT_EQ(store.getInt("pp_version"), 3);
    EXPECT_EQ(store.getInt("tos_version"), 5);
}

} // namespace
