/*
 * Parses JSON text into a tree of Variant nodes, writes trees back, and checks the log lines for
 * bad input. The parser fills a root node that the caller makes, keeps what it could read and
 * reports the rest on stderr instead of failing. Scalars are held as text, which is why the writer
 * can put out numbers either quoted or bare. Small helpers wrap parsing, writing and log capture
 * for the tests.
 */
#include "tavira/hal/common/Variant.h"

#include "support/FakeHalPlatform.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using hal::Json;
using hal::SmartPointer;
using hal::Variant;

SmartPointer<Variant> parse(const std::string& text) {
    SmartPointer<Variant> root(new Variant);
    Json(text).parse(root);
    return root;
}

std::string write(const SmartPointer<Variant>& node) {
    std::string out;
    // False puts every scalar in quotes; true leaves numeric ones bare.
    node->toJson(out, false);
    return out;
}

// Drops the tree and returns the log alone. It starts its own stderr capture, so it cannot be
// called while another is open.
std::string parseLog(const std::string& text) {
    testing::internal::CaptureStderr();
    parse(text);
    return testing::internal::GetCapturedStderr();
}

TEST(Json, ReadsForgivinglyAndWritesCompactQuotedText) {
    // Hand-laid: blanks, apostrophe quotes, a missing comma, a nested array.
    const auto root = parse(" {\n 'b' : [2 3] \"a\":1 }");
    EXPECT_EQ(root->getInt("a"), 1);
    ASSERT_EQ(root->get("b")->getArraySize(), 2);
    EXPECT_EQ(root->get("b")->getArrayInt(1), 3);
    // Entries come out ordered by key, not as read: b stood first in the input.
    EXPECT_EQ(write(root), R"({"a":"1","b":["2","3"]})");
    std::string bare;
    root->toJson(bare, true);
    EXPECT_EQ(bare, R"({"a":1,"b":[2,3]})");
}

TEST(Json, EitherQuoteClosesAStringAndTheWritersEscapesSurviveARoundTrip) {
    // The apostrophe ends the value; the s is unexpected, and the last quote opens a key that never closes, which
    // the string and then the member report.
    EXPECT_EQ(parse(R"({'k':"it's"})")->get("k")->text, "it");
    EXPECT_EQ(parseLog(R"({'k':"it's"})"),
              "Unexpected character: 's'\nUnexpected end of file.\nUnexpected end of file.\n");
    // The double quote ends x and y is skipped. The next apostrophe opens a text that the quote
    // before z closes, so the comma and blank between them become the second item.
    const auto items = parse(R"(['x"y', "z'])");
    ASSERT_EQ(items->getArraySize(), 3);
    EXPECT_EQ(items->getArrayString(0), "x");
    EXPECT_EQ(items->getArrayString(1), ", ");
    EXPECT_EQ(items->getArrayString(2), ""); // opened before the bracket and never closed

    SmartPointer<Variant> document(new Variant);
    // The writer puts a backslash before each quote and each backslash, and the parser takes them
    // off again.
    document->set("name", SmartPointer<Variant>(new Variant(std::string("a \"b\" \\ c"))));
    const std::string text = write(document);
    EXPECT_EQ(text, R"({"name":"a \"b\" \\ c"})");
    EXPECT_EQ(parse(text)->get("name")->text, "a \"b\" \\ c");
}

TEST(Json, ProblemsAreLoggedAndWhatWasReadStays) {
    struct Case {
        const char* text;
        const char* log;
    };
    const Case cases[] = {
        {"", "JSON: No data.\n"},
        {" \n\t ", "JSON: Data was all whitespace.\n"},
        {"abc", "JSON: Data wasn't an array or dictionary.\n"},
        {R"({"a":)", "Unexpected end of file.\n"},
        {"[t]", "Unexpected character: 't'\n"},
        {R"({"a":t})", "Unexpected character: 't'\nUnexpected character: 't'\n"},
        {"[1.5e3]", "Unexpected character: 'e'\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseLog(c.text), c.log) << c.text;
    }
    // The e ends the number and is skipped, and the 3 after it starts a new item. Read as an
    // integer, 1.5 loses its fraction.
    const auto exponent = parse("[1.5e3]");
    ASSERT_EQ(exponent->getArraySize(), 2);
    EXPECT_EQ(exponent->getArrayString(0), "1.5");
    EXPECT_EQ(exponent->getArrayInt(0), 1);
    EXPECT_EQ(exponent->getArrayInt(1), 3);

    // The input stops inside three open levels, yet each level is already attached to its parent,
    // so x can be reached from the root.
    const auto truncated = parse(R"({"a":[1,{"b":"x")");
    EXPECT_EQ(truncated->get("a")->getArrayItem(1)->get("b")->text, "x");
}

TEST(Json, NestingIsCappedWithALogLine) {
    const int depth = Json::kMaxDepth + 10;
    // The entry k stands before the deep part to show that reaching the cap does not lose what was
    // read earlier.
    const std::string text = "{\"k\":1,\"deep\":" + std::string(static_cast<size_t>(depth), '[') + "]";
    testing::internal::CaptureStderr();
    const auto root = parse(text);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("JSON: Nesting deeper than"), std::string::npos) << log;
    EXPECT_EQ(root->getInt("k"), 1);
    int levels = 0;
    // Follows the first item down. The innermost array is empty and ends the loop without being
    // counted.
    for (SmartPointer<Variant> node = root->get("deep"); node && node->getArraySize() > 0;
         node = node->getArrayItem(0)) {
        ++levels;
    }
    EXPECT_LT(levels, Json::kMaxDepth);
}

TEST(Variant, ScalarsAndAccessors) {
    EXPECT_EQ(Variant().text, "-1");
    EXPECT_TRUE(Variant(std::string("0")).numeric);
    EXPECT_TRUE(Variant(std::string("0.5")).numeric);
    EXPECT_FALSE(Variant(std::string("-0")).numeric);
    EXPECT_FALSE(Variant(std::string("abc")).numeric);
    EXPECT_FALSE(Variant(std::string()).numeric);

    SmartPointer<Variant> node(new Variant);
    EXPECT_EQ(write(node), "\"-1\"");
    node->set("word", SmartPointer<Variant>(new Variant(std::string("abc"))));
    // A word that is no number reads as 0, while a missing key reads as -1, so the two can be told
    // apart.
    EXPECT_EQ(node->getInt("word"), 0);
    EXPECT_EQ(node->getInt("missing"), -1);
    EXPECT_EQ(node->get("missing"), nullptr);

    SmartPointer<Variant> list(new Variant);
    list->append(SmartPointer<Variant>(new Variant(7)));
    testing::internal::CaptureStderr();
    // Indexes -1 and 1 lie on either side of the single item. Each of the four calls logs one line
    // and returns its own fallback: null, null, the string one and -1.
    EXPECT_EQ(list->getArrayItem(-1), nullptr);
    EXPECT_EQ(list->getArrayItem(1), nullptr);
    EXPECT_EQ(list->getArrayString(1), "");
    EXPECT_EQ(list->getArrayFloat(1), -1.0f);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string() +
                                                          "Array index out of bounds\nArray index out of bounds\n"
                                                          "Array index out of bounds\nArray index out of bounds\n");
}

TEST(Variant, ANodeWithItemsAndEntriesIsNotWritten) {
    FakeHalPlatform platform;
    SmartPointer<Variant> node(new Variant);
    node->append(SmartPointer<Variant>(new Variant(1)));
    node->setInt("a", 2);
    // A node is written either as an array or as a dictionary; holding both gives no output and
    // one debug break.
    EXPECT_EQ(write(node), "");
    EXPECT_EQ(platform.debug->breaks, 1);
    const int64_t before = hal::staticCount<Variant>::s_currentCount;
    // Dropping the last reference frees the node and both children, its item and its entry: three
    // objects.
    node.reset();
    EXPECT_EQ(hal::staticCount<Variant>::s_currentCount, before - 3);
}

} // namespace
