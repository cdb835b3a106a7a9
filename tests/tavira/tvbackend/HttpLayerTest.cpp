// The request layer against the loopback service, whose protection is written apart from the client's.

#include "tavira/tvbackend/Http.h"

#include "desktop/Http.h"
#include "support/AccountServiceFixture.h"
#include "tavira/TaviraServices.h"
#include "tavira/hal/ios/iosViewFactory.h"
#include "tavira/tvbackend/AgeValidation.h"
#include "tavira/tvbackend/BackEnd.h"
#include "tavira/tvbackend/Settings.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include <gmock/gmock.h>

namespace {

using testing::HasSubstr;
using testing::Not;

struct AgeAnswer {
    int32_t error = 0;
    int32_t result = 0;
};

AgeAnswer ValidateAge(const char* dateOfBirth) {
    EXPECT_EQ(ageStart("GB", dateOfBirth), 1);
    EXPECT_TRUE(test::AccountServiceFixture::PumpUntil([] { return !ageIsBusy(); }, ageUpdate));
    return {ageGetError(), ageGetResult()};
}

class TvHttpLayer : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(service.Ready()) << "the loopback account service did not start"; }

    test::AccountServiceFixture service;
};

TEST_F(TvHttpLayer, AProtectedRequestAndItsSealedReplyRoundTrip) {
    const AgeAnswer adult = ValidateAge("1990/05/17");
    EXPECT_EQ(adult.error, kTvOk);
    EXPECT_EQ(adult.result, kTvAgeResultAllowed);
    const AgeAnswer child = ValidateAge("2024/01/01");
    EXPECT_EQ(child.error, kTvOk);
    EXPECT_EQ(child.result, kTvAgeResultOutOfRange);
    // A sealed page without "Status" counts as -1, which allows like every answer but 0.
    service.SetFaults(R"({"status": 200})");
    EXPECT_EQ(ValidateAge("2024/01/01").result, kTvAgeResultAllowed);
    service.SetFaults("{}");

    const std::string log = service.RequestLog();
    EXPECT_THAT(log, HasSubstr(R"("agent": "e=1,t=zrkntr,p=ios,v=11")"));
    EXPECT_THAT(log, HasSubstr(R"("fields": {"countryCode": "GB", "dob": "1990/05/17"})"));
    EXPECT_THAT(log, HasSubstr(R"("path": "/zrkntr/11/gameservices/tavira.asmx/ValidateAge")"));
    EXPECT_THAT(log, Not(HasSubstr(R"("opened": false)")));
}

TEST_F(TvHttpLayer, RepliesThatDoNotOpenWholeAreFailedRequests) {
    struct Case {
        const char* faults;
        int32_t error;
    };
    const Case cases[] = {
        {R"({"blockSize": 4, "chunked": true})", kTvOk}, // every chunk ends on a block boundary
        {R"({"flip": true})", kTvHttpUnsealedReply},
        {R"({"cut": 1})", kTvHttpUnsealedReply},
        {R"({"twenty": true})", kTvHttpUnsealedReply},
        {R"({"shortLast": true})", kTvHttpUnsealedReply},
        {R"({"blockSize": 1048577})", kTvHttpUnsealedReply},
        {R"({"status": 503})", 503},
        {R"({"status": 200})", kTvOk}, // a sealed page without "Status" is an answer, not a failure
    };
    for (const Case& c : cases) {
        service.SetFaults(c.faults);
        testing::internal::CaptureStderr();
        const AgeAnswer answer = ValidateAge("1990/05/17");
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_EQ(answer.error, c.error) << c.faults;
        // A reply that does not open is named in one line; the others say nothing here.
        const std::string line = ":" + std::to_string(service.securePort) +
                                 "/zrkntr/11/gameservices/tavira.asmx/ValidateAge: bad reply (it does not open with "
                                 "the title secret)\n";
        const bool unsealed = c.error == kTvHttpUnsealedReply;
        EXPECT_EQ(printed.find(line) != std::string::npos, unsealed) << c.faults << ": " << printed;
        EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), unsealed ? 1 : 0) << c.faults << ": " << printed;
    }
}

TEST_F(TvHttpLayer, AFailedSlotStaysHeldUntilItsOwnerReleasesIt) {
    service.SetFaults(R"({"drop": true})");
    const std::string url = tvBuildServiceUrl("tavira.asmx", "ValidateAge", true);
    const uint8_t body[] = "countryCode=GB";
    ASSERT_EQ(httpStartPost(url.c_str(), body, nullptr, 0, kTvHttpSlotSpare, true), 1);
    int32_t length = 0;
    int32_t status = 0;
    ASSERT_TRUE(test::AccountServiceFixture::PumpUntil(
        [&] { return httpGetResult(kTvHttpSlotSpare, &length, &status) != nullptr; }));
    EXPECT_STREQ(httpGetResult(kTvHttpSlotSpare, &length, &status), "error");
    EXPECT_EQ(length, 6);
    EXPECT_LT(status, 0);

    // Another module may not take the slot before its owner has read the failure.
    EXPECT_EQ(httpStartGet(url.c_str(), nullptr, kTvHttpSlotSpare), 0);
    EXPECT_EQ(httpGetResult(kTvHttpSlotSpare, &length, &status), std::string("error"));
    httpRelease(kTvHttpSlotSpare);
    service.SetFaults("{}");
    EXPECT_EQ(httpStartHead(url.c_str(), kTvHttpSlotSpare), 1);
    EXPECT_TRUE(test::AccountServiceFixture::PumpUntil(
        [&] { return httpGetResult(kTvHttpSlotSpare, &length, &status) != nullptr; }));
    httpRelease(kTvHttpSlotSpare);
}

TEST_F(TvHttpLayer, AnUntrustedCertificateFailsTheRequest) {
    Desktop::HttpClient::SetExtraCaFile("");
    const AgeAnswer answer = ValidateAge("1990/05/17");
    EXPECT_EQ(answer.error, static_cast<int32_t>(Desktop::HttpFailure::UntrustedCertificate));
    EXPECT_THAT(service.RequestLog(), Not(HasSubstr("ValidateAge")));
}

TEST_F(TvHttpLayer, AProtectedRequestWithoutATitleSecretIsNeverSent) {
    unsetenv("HALDEN_TITLE_SECRET");
    const AgeAnswer answer = ValidateAge("1990/05/17");
    EXPECT_EQ(answer.error, kTvHttpNotSent);
    EXPECT_EQ(service.RequestLog(), "");
}

TEST_F(TvHttpLayer, RequestFramesCarryTheirDefaultHeaders) {
    const std::string member = tvBuildMemberUrl("nobody", "tv", "a.json");
    const uint8_t body[] = "--x--";
    ASSERT_EQ(httpStartPost(member.c_str(), body, "Content-Type: multipart/form-data, boundary=x", 0, kTvHttpSlotSpare,
                            false),
              1);
    int32_t length = 0;
    int32_t status = 0;
    ASSERT_TRUE(test::AccountServiceFixture::PumpUntil(
        [&] { return httpGetResult(kTvHttpSlotSpare, &length, &status) != nullptr; }));
    httpRelease(kTvHttpSlotSpare);
    const std::string protectedUrl = tvBuildServiceUrl("tavira.asmx", "GetTvAuthToken", true);
    ASSERT_EQ(httpStartPost(protectedUrl.c_str(), nullptr, nullptr, 0, kTvHttpSlotSpare, true), 1);
    ASSERT_TRUE(test::AccountServiceFixture::PumpUntil(
        [&] { return httpGetResult(kTvHttpSlotSpare, &length, &status) != nullptr; }));
    httpRelease(kTvHttpSlotSpare);

    const std::string log = service.RequestLog();
    // The given type is the only one; a plain POST asks for a page.
    EXPECT_THAT(log, HasSubstr(R"("accept": "text/html", "contentTypes": ["multipart/form-data, boundary=x"])"));
    // A protected POST without a body still names the title.
    EXPECT_THAT(
        log, HasSubstr(R"("agent": "e=1,t=zrkntr,p=ios,v=11", "contentTypes": ["application/x-www-form-urlencoded"])"));
}

TEST(TvHttpOffline, WithNoHostsSetNoSocketOpensAndRequestsFailLater) {
    for (const char* name : {"HALDEN_SERVICE_DOMAIN", "HALDEN_FILE_DOMAIN", "HALDEN_TITLE_SECRET"}) {
        unsetenv(name);
    }
    ViewFactoryHolder::SetFactory(test::MakeRequestFactory());
    TaviraServices::setTitleSecretProvider(&tvSettingsTitleSecretProvider());
    tvBackEndInit("zrkntr", "zrkntr", "ios", "prod");
    EXPECT_FALSE(tvIsNetworkReachable());
    EXPECT_EQ(tvBuildServiceUrl("auth.asmx", "CreateTicketTv3", true), "");
    EXPECT_EQ(tvBuildFileUrl("/global/tv/countries/en.xml"), "");

    ASSERT_EQ(ageStart("GB", "1990/05/17"), 1);
    ageUpdate();
    EXPECT_TRUE(ageIsBusy());
    EXPECT_EQ(Desktop::HttpClient::Get().GetActiveCount(), 0u);
    ageUpdate();
    ageUpdate();
    EXPECT_FALSE(ageIsBusy());
    EXPECT_EQ(ageGetError(), kTvHttpNotSent);
    ViewFactoryHolder::SetFactory(nullptr);
}

TEST(TvHttpAddresses, ServiceAndMemberAddressesUseTheConfiguredHosts) {
    setenv("HALDEN_SERVICE_DOMAIN", "example.net:8443", 1);
    setenv("HALDEN_FILE_DOMAIN", "files.example.net", 1);
    tvBackEndInit("zrkntr", "zrkntr", "ios", "prod");
    EXPECT_EQ(tvBuildServiceUrl("auth.asmx", "CreateTicketTv3", true),
              "https://prod.example.net:8443/zrkntr/11/gameservices/auth.asmx/CreateTicketTv3");
    EXPECT_EQ(tvBuildMemberUrl("ab12", "tv", "saves/savedata.json"),
              "https://prod.example.net:8443/cloud/11/cloudservices/members/tv/ab12/saves/savedata.json");
    EXPECT_EQ(tvBuildMemberUrl("ab12", "tv", "titles:news/today.xml"),
              "http://prod.files.example.net/Titles/zrkntr/pcvos/news/today.xml");
    EXPECT_EQ(tvBuildMemberUrl("../x", "tv", "savedata.json"), "");
    EXPECT_EQ(tvBuildFileUrl("/global/tv/countries/en.xml"),
              "http://prod.files.example.net/global/tv/countries/en.xml");
    EXPECT_EQ(tvSettingHosts("prod"), (std::vector<std::string>{"prod.example.net", "prod.files.example.net"}));
    unsetenv("HALDEN_SERVICE_DOMAIN");
    unsetenv("HALDEN_FILE_DOMAIN");
}

} // namespace
