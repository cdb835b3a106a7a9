// Files in the player's cloud storage against the loopback service.

#include "tavira/tvbackend/MemberFiles.h"

#include "support/AccountServiceFixture.h"
#include "tavira/tvbackend/Account.h"
#include "tavira/tvbackend/BackEnd.h"

#include <string>

#include <gmock/gmock.h>

namespace {

using testing::HasSubstr;
using testing::StartsWith;

class TvMemberFiles : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(service.Ready()) << "the loopback account service did not start";
        ASSERT_TRUE(Pump([] { return accountCreate("gus@example.net", "secret-pw-1", "gus", "1990/05/17", 0, "GB"); }));
        ASSERT_TRUE(Pump([] { return !accountIsBusy(); }));
        accountClearLogin();
        accountFreeTicket();
        accountSetCredentials("gus", "secret-pw-1");
    }

    static bool Pump(const std::function<bool()>& done) {
        return test::AccountServiceFixture::PumpUntil(done, tvBackEndUpdate);
    }
    static void Finish() {
        ASSERT_TRUE(Pump([] { return !memberFileIsBusy(); }));
    }

    test::AccountServiceFixture service;
};

TEST_F(TvMemberFiles, AnUploadedFileIsFoundAndReadBack) {
    const std::string text = std::string("line one\0line two", 17);
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    ASSERT_EQ(memberFileUpload("Shared/zrkntr/notes.bin", "text/plain", bytes, 17), 1);
    Finish();
    EXPECT_EQ(memberFileGetError(), kTvOk);
    const std::string id = accountTicketField(kTvTicketVorlanId);
    // The disposition names the path's last part; the address holds its folder.
    EXPECT_EQ(service.ServerFile("members/" + id + "/Shared/zrkntr/notes.bin"), text);

    struct Case {
        const char* path;
        bool exists;
    };
    for (const Case c : {Case{"Shared/zrkntr/notes.bin", true}, Case{"Shared/zrkntr/other.bin", false}}) {
        ASSERT_EQ(memberFileExists(c.path), 1);
        Finish();
        EXPECT_EQ(memberFileGetExists(), c.exists) << c.path;
        EXPECT_EQ(memberFileGetError(), kTvOk) << c.path; // a missing file is an answer
    }

    ASSERT_EQ(memberFileGet("Shared/zrkntr/notes.bin"), 1);
    Finish();
    ASSERT_EQ(memberFileGetLength(), 17);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(memberFileGetData()), 17), text);
    EXPECT_EQ(memberFileGetData()[17], 0);
    EXPECT_EQ(memberFileGet("Shared/zrkntr/notes.bin"), 0); // the data is still held
    memberFileFreeData();

    ASSERT_EQ(memberFileGet("Shared/zrkntr/other.bin"), 1);
    Finish();
    EXPECT_EQ(memberFileGetError(), kTvNoSuchMemberFile);

    ASSERT_EQ(memberFilePublish("avatar/face.png", "image/png", bytes, 8), 1);
    Finish();
    EXPECT_THAT(memberFileGetPublishedLocation(), StartsWith("https://prod.localhost/published/"));
    EXPECT_THAT(memberFileGetPublishedLocation(), HasSubstr("face.png"));

    // Every address above carried the ticket, yet nothing the server logged or kept holds a secret.
    EXPECT_THAT(service.RequestLog(), HasSubstr("?ticket=<"));
    for (const std::string& secret :
         {std::string(accountTicketField(kTvTicketText)), std::string("secret-pw-1"), service.secret}) {
        EXPECT_FALSE(service.ServerFilesHold(secret)) << secret;
    }
}

} // namespace
