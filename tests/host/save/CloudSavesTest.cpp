// Saves into the cloud slots while the account service is busy with another transfer: the newest file of each slot
// waits and goes up on a later tick, without a second save.

#include "host/save/SaveGame.h"

#include "support/FakeOnlineService.h"
#include "support/GameFixture.h"
#include "support/TempDir.h"

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int32_t kFirstCloud = kFirstCloudSlot;
constexpr int32_t kSecondCloud = kFirstCloudSlot + 1;

class CloudSavesTest : public testing::Test {
protected:
    CloudSavesTest() {
        game.StartNewGame();
        service.accountId = "42";
        SaveGame_InitCloud();
    }

    /// A save from the menu moves the clock on, so each file differs from the last.
    Bytes Save(int32_t slot) {
        EXPECT_TRUE(SaveGame_SaveToSlot(slot, false));
        return game.UserFolder().Read(SaveGame_MakeSlotFileName(slot).value());
    }

    bool Sent(size_t index, int32_t cloudSlot, const Bytes& file) const {
        return index < service.uploads.size() && service.uploads[index].cloudSlot == cloudSlot &&
               std::ranges::equal(service.uploads[index].file, file);
    }

    test::FakeOnlineService service;
    test::GameFixture game{{.pixels = false}};
};

TEST_F(CloudSavesTest, TheNewestRefusedSaveOfEachSlotGoesUpOnceTheServiceIsFree) {
    service.busy = true;
    const Bytes older = Save(kFirstCloud);
    const Bytes newest = Save(kFirstCloud);
    const Bytes other = Save(kSecondCloud);
    ASSERT_NE(older, newest);
    SaveGame_UpdateCloud();
    EXPECT_TRUE(service.uploads.empty());

    // The manifest that held the service lists newer copies: they must not replace the saves still to go up.
    service.cloud->OnSyncChoice(true, true, 5, 5);
    EXPECT_TRUE(service.downloads.empty());

    service.busy = false;
    SaveGame_UpdateCloud();
    ASSERT_EQ(service.uploads.size(), 2);
    EXPECT_TRUE(Sent(0, 0, newest));
    EXPECT_TRUE(Sent(1, 1, other));
    SaveGame_UpdateCloud();
    EXPECT_EQ(service.uploads.size(), 2);
}

// A download holds the service as well: saves made meanwhile are newer than what comes down, and must not be
// replaced by it, in the slot being fetched or in the one whose turn comes next.
TEST_F(CloudSavesTest, ADownloadThatEndsAfterANewerSaveLeavesThatSaveInPlace) {
    const Bytes cloudCopy = Save(kFirstCloud);
    service.cloud->OnSyncChoice(true, true, 5, 5);
    ASSERT_EQ(service.downloads, std::vector<int32_t>{0});

    service.busy = true;
    const Bytes newest = Save(kFirstCloud);
    const Bytes other = Save(kSecondCloud);
    service.cloud->OnDownloadComplete(cloudCopy, 0);
    EXPECT_EQ(game.UserFolder().Read(SaveGame_MakeSlotFileName(kFirstCloud).value()), newest);
    EXPECT_EQ(service.downloads, std::vector<int32_t>{0});

    service.busy = false;
    SaveGame_UpdateCloud();
    ASSERT_EQ(service.uploads.size(), 3);
    EXPECT_TRUE(Sent(1, 0, newest));
    EXPECT_TRUE(Sent(2, 1, other));
}

TEST_F(CloudSavesTest, ARefusedSaveWaitsOutTheNetworkButNotAnotherSignIn) {
    service.busy = true;
    const Bytes file = Save(kFirstCloud);
    service.busy = false;
    service.reachable = false;
    SaveGame_UpdateCloud();
    EXPECT_TRUE(service.uploads.empty());
    service.reachable = true;
    SaveGame_UpdateCloud();
    EXPECT_TRUE(Sent(0, 0, file));

    service.busy = true;
    Save(kFirstCloud);
    service.accountId = "43";
    SaveGame_InitCloud();
    service.busy = false;
    SaveGame_UpdateCloud();
    EXPECT_EQ(service.uploads.size(), 1);
}

} // namespace
