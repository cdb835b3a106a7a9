/*
 * Checks reading and writing of user files below a documents folder, and the handling of account
 * links. Each file test gets its own temporary folders as platform roots, writes and reads by
 * relative name, and looks at the result, the disk and the log. Failures show up as log lines
 * rather than exceptions, so the tests capture stderr and count them. The link tests check which
 * addresses count as web addresses, what the log reveals of them, and the flag for a link in
 * progress.
 */
#include "tavira/hal/common/UserFiles.h"

#include "platform/Paths.h"
#include "tavira/hal/ios/LinkAccountHolder.h"
#include "tavira/hal/ios/iosLinkAccounts.h"

#include "support/TempDir.h"

#include <filesystem>

#include <gmock/gmock.h>

namespace hal {
namespace {

using testing::HasSubstr;

/// The toolkit logs to stderr; this collects its lines for the life of the object.
class HalLog {
public:
    HalLog() { testing::internal::CaptureStderr(); }
    // Googletest allows one stderr capture at a time, so a capture nobody collected must be ended
    // here, or the next HalLog could not start.
    ~HalLog() {
        if (!taken) {
            testing::internal::GetCapturedStderr();
        }
    }
    // Ends the capture, so call it once per object; anything logged later is not collected.
    std::vector<std::string> Lines() {
        taken = true;
        std::vector<std::string> lines;
        std::string text = testing::internal::GetCapturedStderr();
        // Text after the last newline is dropped: "a\nb" yields only "a".
        for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
            lines.push_back(text.substr(start, end - start));
        }
        return lines;
    }

private:
    bool taken = false;
};

class UserFiles : public testing::Test {
protected:
    void SetUp() override { Platform::SetRootFolders(bundle.Path().string(), documents.Path().string()); }

    test::TempDir bundle;
    test::TempDir documents;
};

TEST_F(UserFiles, AWriteIsReadBackWholeAndReplacesTheOldText) {
    writeUserFile("savedata.json", "{\"name\":\"first\"}");
    writeUserFile("savedata.json", "{\"name\":\"Ærøskøbing 日本\"}");
    std::string text;
    ASSERT_TRUE(readUserFile("savedata.json", text));
    EXPECT_EQ(text, "{\"name\":\"Ærøskøbing 日本\"}");
    // Nothing but the file itself is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(documents.Path()), {}), 1);

    std::filesystem::create_directory(documents.Path() / "member");
    writeUserFile("member/notes.txt", "kept");
    ASSERT_TRUE(readUserFile("member/notes.txt", text));
    EXPECT_EQ(text, "kept");
}

TEST_F(UserFiles, AMissingFileFailsWithALineAndLeavesTheResult) {
    HalLog log;
    std::string text = "before";
    EXPECT_FALSE(readUserFile("nothing.json", text));
    // The output text is touched only on success, so a caller can keep a default in it.
    EXPECT_EQ(text, "before");
    const std::vector<std::string> lines = log.Lines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_THAT(lines[0], HasSubstr("readUserFile failed with error"));
}

TEST_F(UserFiles, NamesThatLeaveTheFolderAreRefused) {
    documents.WriteText("inside.txt", "inside");
    // An absolute path, a plain climb, and a climb hidden behind a subfolder:
    // member/../../outside.txt comes down to ../outside.txt.
    const char* names[] = {"/etc/hostname", "../outside.txt", "member/../../outside.txt", "..", ""};
    for (const char* name : names) {
        // A new capture for each name keeps the count at two lines, the write's first and then the
        // read's.
        HalLog log;
        std::string text = "before";
        writeUserFile(name, "written");
        EXPECT_FALSE(readUserFile(name, text)) << name;
        EXPECT_EQ(text, "before") << name;
        const std::vector<std::string> lines = log.Lines();
        ASSERT_EQ(lines.size(), 2) << name;
        EXPECT_THAT(lines[0], HasSubstr("writeToFile failed with error")) << name;
        EXPECT_THAT(lines[1], HasSubstr("readUserFile failed with error")) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(documents.Path().parent_path() / "outside.txt"));
}

TEST_F(UserFiles, WithoutADocumentsFolderNothingIsReadOrWritten) {
    // Replaces the root from SetUp with a folder that was never created.
    Platform::SetRootFolders(bundle.Path().string(), (documents.Path() / "gone").string());
    EXPECT_EQ(getDocumentsPath(), "");
    HalLog log;
    writeUserFile("savedata.json", "written");
    std::string text;
    EXPECT_FALSE(readUserFile("savedata.json", text));
    // The write must not land in the root of the file system when there is no folder to put before
    // the name.
    EXPECT_FALSE(std::filesystem::exists("/savedata.json"));
    EXPECT_EQ(log.Lines().size(), 2);
}

TEST(LinkAccounts, OnlyWebAddressesLeaveAndTheLogShowsNoQuery) {
    struct Case {
        const char* address;
        bool web;
    };
    // The scheme is compared without regard to case, and a host is required: three slashes in a
    // row leave it out.
    const Case cases[] = {
        {"https://accounts.example.com/link?tvAuthToken=secret", true},
        {"HTTP://accounts.example.com/", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"itms-apps://example.com/app", false},
        {"https:///nohost", false},
        {"", false},
    };
    for (const Case& row : cases) {
        EXPECT_EQ(isWebAddress(row.address), row.web) << row.address;
    }
    // Both the query and the fragment after # are cut off.
    EXPECT_EQ(withoutQuery("https://a.example.com/link?tvAuthToken=secret#x"), "https://a.example.com/link");

    HalLog log;
    iosLinkAccountsImpl().linkAccount("file:///etc/passwd?tvAuthToken=secret", false);
    const std::vector<std::string> lines = log.Lines();
    EXPECT_THAT(lines, testing::Each(testing::Not(HasSubstr("secret"))));
    // Contains with a plain string needs a whole line equal to it, so the address is logged alone
    // and without its query.
    EXPECT_THAT(lines, testing::Contains("file:///etc/passwd"));
    EXPECT_THAT(lines, testing::Contains(HasSubstr("invalid link provided to link accounts")));
}

TEST(LinkAccounts, ACompletionWithoutTextStillClearsTheFlag) {
    LinkAccountHolder::setLinkingAccounts(true);
    // A null text is a valid completion. The flag is set through the holder and read through
    // LinkAccounts, so both must share it.
    LinkAccountHolder::onLinkComplete(nullptr);
    EXPECT_FALSE(LinkAccounts::isLinkingAccounts());
}

} // namespace
} // namespace hal
