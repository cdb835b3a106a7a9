// The country list and the legal documents: the service's public files, fetched and prepared.

#include "tavira/tvbackend/BackEnd.h"
#include "tavira/tvbackend/Config.h"
#include "tavira/tvbackend/Countries.h"
#include "tavira/tvbackend/LegalDoc.h"

#include "support/AccountServiceFixture.h"

#include <string>

#include <gmock/gmock.h>

namespace {

using testing::AllOf;
using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

std::string Pages(int markers) {
    std::string text;
    for (int page = 0; page <= markers; ++page) {
        text += (page > 0 ? "[PAGE]" : "") + std::to_string(page);
    }
    return text;
}

std::string Prepared(const std::string& body) {
    int32_t version = 0;
    std::string text;
    EXPECT_TRUE(tvPrepareLegalDoc(("<Doc><Version>4</Version><Text>" + body + "</Text></Doc>").c_str(), version, text));
    EXPECT_EQ(version, 4);
    return text;
}

TEST(TvLegalDoc, PagesAreTrimmedAndSeparatedAndMicroSignsBecomeSpaces) {
    EXPECT_EQ(Prepared("  one page \r\n"), "\none page\n\n");
    EXPECT_EQ(Prepared("<![CDATA[ a [PAGE]\tb ]]>"), "\na\n\nb\n\n");
    EXPECT_EQ(Prepared("5 \xC2\xB5m, \xE2\x82\xAC"), "\n5 \xC2\xA0m, \xE2\x82\xAC\n\n");
    // A lead byte whose sequence would run past the end stops the walk there.
    EXPECT_EQ(Prepared("x\xE2"), "\nx\xE2\n\n");

    // 130 markers: 128 pages, the last holding the three final parts with their markers.
    const std::string many = Prepared(Pages(130));
    EXPECT_THAT(many, HasSubstr("\n\n126\n\n127[PAGE]128[PAGE]129[PAGE]130\n\n"));
    int32_t version = 0;
    std::string text;
    EXPECT_FALSE(tvPrepareLegalDoc("<Text>no version</Text>", version, text));
    EXPECT_FALSE(tvPrepareLegalDoc("<Version>2</Version>", version, text));
}

class TvPublicFiles : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(service.Ready()) << "the loopback account service did not start"; }

    static bool Pump(const std::function<bool()>& done) {
        return test::AccountServiceFixture::PumpUntil(done, tvBackEndUpdate);
    }

    test::AccountServiceFixture service;
};

TEST_F(TvPublicFiles, DocumentsComeInTheirLanguageOrInEnglish) {
    service.WritePublicFile("titles/zrkntr/ios/legal/pp/pp_pt.xml",
                            "<Doc><Version>3</Version><Text>Politica</Text></Doc>");
    service.WritePublicFile("titles/zrkntr/ios/legal/tos/tos_en.xml",
                            "<Doc><Version>7</Version><Text>Terms[PAGE]More</Text></Doc>");
    ASSERT_EQ(legalDocStart("pp", "pt-BR"), 1);
    ASSERT_TRUE(Pump([] { return !legalDocIsBusy(); }));
    EXPECT_EQ(legalDocGetError(), kTvOk);
    EXPECT_EQ(legalDocGetVersion(), 3);
    EXPECT_STREQ(legalDocGetText(), "\nPolitica\n\n");
    EXPECT_EQ(legalDocStart("tos", "sv"), 0); // the text is still held
    legalDocFreeText();

    ASSERT_EQ(legalDocStart("tos", "sv"), 1);
    ASSERT_TRUE(Pump([] { return !legalDocIsBusy(); }));
    EXPECT_EQ(legalDocGetVersion(), 7);
    EXPECT_STREQ(legalDocGetText(), "\nTerms\n\nMore\n\n");
    EXPECT_STREQ(legalDocGetDocType(), "tos");
    legalDocFreeText();

    ASSERT_EQ(legalDocStart("pp", "de"), 1); // no German file
    ASSERT_TRUE(Pump([] { return !legalDocIsBusy(); }));
    EXPECT_EQ(legalDocGetError(), kTvFailed);
    EXPECT_EQ(legalDocGetText(), nullptr);
}

TEST_F(TvPublicFiles, TheCountryListIsFetchedOnceAndWalkedFromTheStart) {
    service.WritePublicFile("global/tv/countries/en.xml", R"(<Countries><Status>1</Status>
        <Country Code="GB" Name="United Kingdom"/><Country Code="NO" Name="Norway"/>
        <Country Name="No code"/></Countries>)");
    ASSERT_EQ(countriesStart(""), 1);
    ASSERT_TRUE(Pump([] { return !countriesIsBusy(); }));
    EXPECT_EQ(countriesGetError(), kTvOk);

    char code[8] = {};
    char name[64] = {};
    ASSERT_EQ(countriesNext(code, sizeof(code), name, sizeof(name)), 1);
    EXPECT_STREQ(code, "GB");
    EXPECT_STREQ(name, "United Kingdom");
    ASSERT_EQ(countriesNext(code, sizeof(code), name, sizeof(name)), 1);
    EXPECT_STREQ(code, "NO");
    EXPECT_EQ(countriesNext(code, sizeof(code), name, sizeof(name)), 0); // no code
    EXPECT_EQ(countriesNext(code, sizeof(code), name, sizeof(name)), 0);
    countriesRewind();
    ASSERT_EQ(countriesNext(code, sizeof(code), name, sizeof(name)), 1);
    EXPECT_STREQ(code, "GB");

    ASSERT_EQ(countriesStart("fr"), 1);
    ASSERT_TRUE(Pump([] { return !countriesIsBusy(); }));
    EXPECT_THAT(service.RequestLog(), Not(HasSubstr("fr.xml")));
    EXPECT_EQ(tvBuildTitleFileName("cfg/", "news_", ".xml"), "cfg/zrkntr/news_tv.xml");
}

TEST_F(TvPublicFiles, AFailedCountryListSaysWhyInOneLine) {
    service.WritePublicFile("global/tv/countries/yy.xml", "<Countries><Status>0</Status></Countries>");
    struct Case {
        const char* language;
        const char* line;
    };
    const Case cases[] = {
        {"xx", "/global/tv/countries/xx.xml: the country list: bad reply (HTTP status 404)\n"},
        {"yy", "/global/tv/countries/yy.xml: the country list: bad reply (its status is not success)\n"},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        ASSERT_EQ(countriesStart(c.language), 1);
        const bool done = Pump([] { return !countriesIsBusy(); });
        // The line names the address, as every failed request's does.
        EXPECT_THAT(testing::internal::GetCapturedStderr(), AllOf(StartsWith("http"), EndsWith(c.line)));
        ASSERT_TRUE(done) << c.language;
        EXPECT_NE(countriesGetError(), kTvOk) << c.language;
    }
}

} // namespace
