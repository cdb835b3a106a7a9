// The cloud-save slots against the loopback service: manifest, upload, download and what failures leave behind.

#include "tavira/tvbackend/CloudSave.h"

#include "support/AccountServiceFixture.h"
#include "tavira/tvbackend/Account.h"
#include "tavira/tvbackend/BackEnd.h"

#include <optional>
#include <vector>

#include <gmock/gmock.h>

namespace {

using testing::HasSubstr;

struct SyncChoice {
    bool firstPresent = false;
    bool secondPresent = false;
    int32_t firstVersion = 0;
    int32_t secondVersion = 0;
};

class Recorder final : public TvServices::TvServicesCloudDelegate {
public:
    void OnSyncChoice(bool firstPresent, bool secondPresent, int32_t firstVersion, int32_t secondVersion) override {
        choice = SyncChoice{firstPresent, secondPresent, firstVersion, secondVersion};
    }
    void OnTransferDone(int32_t slot, int32_t newVersion) override { done = std::pair(slot, newVersion); }
    void OnDownloadComplete(std::span<const uint8_t> file, int32_t slot) override {
        downloaded = std::vector<uint8_t>(file.begin(), file.end());
        downloadSlot = slot;
    }

    std::optional<SyncChoice> choice;
    std::optional<std::pair<int32_t, int32_t>> done;
    std::optional<std::vector<uint8_t>> downloaded;
    int32_t downloadSlot = -1;
};

/// About 100 KB with runs of zero bytes and every byte value.
std::vector<uint8_t> MakeSave() {
    std::vector<uint8_t> save(100 * 1024);
    for (size_t i = 0; i < save.size(); ++i) {
        save[i] = (i / 64) % 3 == 0 ? 0 : static_cast<uint8_t>(i * 7);
    }
    return save;
}

class TvCloudSave : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(service.Ready()) << "the loopback account service did not start";
        ASSERT_TRUE(Pump([] { return accountCreate("fay@example.net", "secret-pw-1", "fay", "1990/05/17", 0, "GB"); }));
        ASSERT_TRUE(Pump([] { return !accountIsBusy(); }));
        accountClearLogin();
        accountFreeTicket();
        accountSetCredentials("fay", "secret-pw-1");
        cloudsaveSetDelegate(&recorder);
    }
    void TearDown() override { cloudsaveSetDelegate(nullptr); }

    static bool Pump(const std::function<bool()>& done) {
        return test::AccountServiceFixture::PumpUntil(done, tvBackEndUpdate);
    }
    static void Finish() {
        ASSERT_TRUE(Pump([] { return !cloudsaveIsBusy(); }));
    }

    SyncChoice Manifest() {
        recorder.choice.reset();
        EXPECT_TRUE(cloudsaveRequestManifest());
        Finish();
        EXPECT_TRUE(recorder.choice.has_value());
        return recorder.choice.value_or(SyncChoice{});
    }

    test::AccountServiceFixture service;
    Recorder recorder;
};

TEST_F(TvCloudSave, ASaveWithZeroBytesGoesUpAndComesBackWhole) {
    const SyncChoice empty = Manifest();
    EXPECT_FALSE(empty.firstPresent);
    EXPECT_EQ(empty.firstVersion, -1);
    EXPECT_FALSE(cloudsaveDownloadSlot(0)); // not listed

    const std::vector<uint8_t> save = MakeSave();
    ASSERT_TRUE(cloudsaveUploadSlot(save, 0));
    EXPECT_FALSE(cloudsaveRequestManifest()); // one operation at a time
    Finish();
    EXPECT_EQ(recorder.done, std::pair(0, 0));
    EXPECT_THAT(service.RequestLog(), HasSubstr(R"("expectedVersion": "0", "file1": "file:save0.save:102400")"));

    const SyncChoice listed = Manifest();
    EXPECT_TRUE(listed.firstPresent);
    EXPECT_FALSE(listed.secondPresent);
    EXPECT_EQ(listed.firstVersion, 0);
    EXPECT_EQ(listed.secondVersion, -1);

    // Whole, and again when every chunk of the reply ends on a block boundary.
    for (const char* faults : {"{}", R"({"blockSize": 4096, "chunked": true})"}) {
        service.SetFaults(faults);
        recorder.downloaded.reset();
        ASSERT_TRUE(cloudsaveDownloadSlot(0));
        Finish();
        ASSERT_TRUE(recorder.downloaded.has_value()) << faults;
        EXPECT_TRUE(*recorder.downloaded == save) << faults;
        EXPECT_EQ(recorder.downloadSlot, 0);
    }

    service.SetFaults(R"({"flip": true})");
    recorder.downloaded.reset();
    ASSERT_TRUE(cloudsaveDownloadSlot(0));
    Finish();
    EXPECT_FALSE(recorder.downloaded.has_value());
}

TEST_F(TvCloudSave, TheManifestFillsOnlyTheSlotsWhoseFileItNamesExactly) {
    // "LastHardwareId" comes before "Id", and the other two names are near misses.
    service.SetFaults(R"({"extraFiles": [
        "<File LastHardwareId=\"77\" Path=\"save1.save\" Id=\"5\" Size=\"3\" Version=\"9\"/>",
        "<File Path=\"Save0.save\" Id=\"6\" Size=\"3\" Version=\"4\"/>",
        "<File Path=\"save2.save\" Id=\"7\" Size=\"3\" Version=\"5\"/>"]})");
    const SyncChoice choice = Manifest();
    EXPECT_FALSE(choice.firstPresent);
    EXPECT_TRUE(choice.secondPresent);
    EXPECT_EQ(choice.firstVersion, -1);
    EXPECT_EQ(choice.secondVersion, 9);
    EXPECT_FALSE(cloudsaveDownloadSlot(0));
    ASSERT_TRUE(cloudsaveDownloadSlot(1));
    Finish();
    EXPECT_THAT(service.RequestLog(), HasSubstr(R"("fileId": "5")"));
}

TEST_F(TvCloudSave, AFailedUploadKeepsItsRaisedVersionAndFailsSilently) {
    Manifest();
    const std::vector<uint8_t> save = MakeSave();
    ASSERT_TRUE(cloudsaveUploadSlot(save, 1));
    Finish();
    EXPECT_EQ(recorder.done, std::pair(1, 0));

    service.SetFaults(R"({"status": 503})");
    recorder.done.reset();
    ASSERT_TRUE(cloudsaveUploadSlot(save, 1));
    Finish();
    EXPECT_FALSE(recorder.done.has_value());
    EXPECT_EQ(cloudsaveGetError(), kTvOk); // only a missing ticket is an error of this module

    // Without a manifest in between, the next upload sends the version after the failed one's 1.
    service.SetFaults("{}");
    ASSERT_TRUE(cloudsaveUploadSlot(save, 1));
    Finish();
    EXPECT_THAT(service.RequestLog(), HasSubstr(R"("expectedVersion": "2", "file1": "file:save1.save:102400")"));
    EXPECT_FALSE(cloudsaveUploadSlot(save, 2));
}

} // namespace
