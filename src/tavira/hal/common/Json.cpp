// The forgiving JSON reader: objects, arrays, quoted strings and numbers; problems are logged and skipped.
#include "tavira/hal/common/Debug.h"
#include "tavira/hal/common/Variant.h"

namespace hal {
namespace {

// Every byte from 0x7F up counts as blank, so a UTF-8 byte order mark or a stray non-ASCII
// character between tokens is passed over silently. The cast matters where char is signed: such
// bytes would otherwise be negative. Strings do not use this test and keep these bytes.
bool isBlank(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte >= 0x7F;
}

bool isQuote(char c) {
    return c == '"' || c == '\'';
}

bool startsNumber(char c) {
    return c == '-' || (c >= '0' && c <= '9');
}

bool inNumber(char c) {
    return startsNumber(c) || c == '.';
}

void logUnexpected(char c) {
    debugPrint("Unexpected character: '%c'", c);
}

void logEndOfFile() {
    debugPrint("Unexpected end of file.");
}

} // namespace

// All nested reads move the one cursor kept in the Json object. The container and string readers
// start just after the opening character, while readValue starts on it. current() does no bounds
// check, so atEnd() must be tested first.
struct JsonReader {
    Json& json;
    const std::string& text;

    bool atEnd() const { return json.position >= json.end; }
    char current() const { return text[json.position]; }
    void step() { ++json.position; }

    void skipBlanks() {
        while (!atEnd() && isBlank(current())) {
            step();
        }
    }

    /// False, after a line in the log, when a container at this depth is too deep to read; reading then stops
    /// altogether so that every open container ends with what it holds.
    bool mayEnter(int depth) {
        if (depth <= Json::kMaxDepth) {
            return true;
        }
        debugPrint("JSON: Nesting deeper than %d levels; the rest is not read.", Json::kMaxDepth);
        json.position = json.end;
        return false;
    }

    /// The opening quote has been consumed; either quote closes the string, whichever opened it. A backslash before
    /// a double quote or a backslash stands for that character, as the writer escapes them.
    std::string readString() {
        // When the opening quote was the last character nothing is logged here; for a key,
        // readMember then reports the end itself.
        const bool endedAlready = atEnd();
        std::string value;
        while (!atEnd()) {
            const char c = current();
            step();
            if (isQuote(c)) {
                return value;
            }
            // The text a\"b is read as a"b. A backslash before any other character is kept, so \n
            // stays two characters.
            if (c == '\\' && !atEnd() && (current() == '"' || current() == '\\')) {
                value += current();
                step();
                continue;
            }
            value += c;
        }
        if (!endedAlready) {
            logEndOfFile();
        }
        // A string cut off by the end of the data comes back empty, not with the part already
        // read.
        return {};
    }

    // The characters are gathered without checking their order, and the number stays text: 1-2.5
    // comes back whole.
    std::string readNumber() {
        const size_t start = json.position;
        while (!atEnd() && inNumber(current())) {
            step();
        }
        return text.substr(start, json.position - start);
    }

    SmartPointer<Variant> readContainer(char opening, int depth) {
        if (!mayEnter(depth)) {
            return nullptr;
        }
        SmartPointer<Variant> node(new Variant);
        opening == '{' ? readObject(*node, depth) : readArray(*node, depth);
        return node;
    }

    /// Null, with the character left for the caller, when nothing here starts a value.
    SmartPointer<Variant> readValue(int depth, bool& recognised) {
        // Tells the two null results apart: false means no value starts here, true with null means
        // a container was too deep.
        recognised = true;
        const char c = current();
        if (isQuote(c)) {
            step();
            return SmartPointer<Variant>(new Variant(readString()));
        }
        if (c == '{' || c == '[') {
            step();
            return readContainer(c, depth + 1);
        }
        if (startsNumber(c)) {
            return SmartPointer<Variant>(new Variant(readNumber()));
        }
        recognised = false;
        return nullptr;
    }

    void readMember(Variant& object, int depth) {
        const std::string key = readString();
        skipBlanks();
        if (atEnd()) {
            logEndOfFile();
            return;
        }
        // The unexpected character is left for readObject. In {"a" "b":1} the quote after "a" is
        // logged, then opens the key "b", which is read normally.
        if (current() != ':') {
            logUnexpected(current());
            return;
        }
        step();
        skipBlanks();
        if (atEnd()) {
            logEndOfFile();
            return;
        }
        bool recognised = false;
        const SmartPointer<Variant> value = readValue(depth, recognised);
        // Bare words are not values: {"a":true} logs the t here, then readObject logs and skips t,
        // r, u and e, and "a" is not set.
        if (!recognised) {
            logUnexpected(current());
            return;
        }
        // A value under an empty key is still read in full, so the cursor ends up behind it, and
        // is then dropped.
        if (!key.empty() && value) {
            object.set(key, value);
        }
    }

    // Commas are skipped wherever they stand, so doubled, trailing or absent ones do no harm. Data
    // that ends before the closing brace leaves the members read so far.
    void readObject(Variant& object, int depth) {
        skipBlanks();
        while (!atEnd()) {
            const char c = current();
            if (isQuote(c)) {
                step();
                readMember(object, depth);
            } else if (c == ',') {
                step();
            } else if (c == '}') {
                step();
                return;
            } else {
                logUnexpected(c);
                step();
            }
            skipBlanks();
        }
    }

    void readItem(Variant& array, int depth) {
        bool recognised = false;
        const SmartPointer<Variant> value = readValue(depth, recognised);
        if (!recognised) {
            logUnexpected(current());
            // The step is needed here: readArray would otherwise meet the same character again and
            // never finish.
            step();
        } else if (value) {
            array.append(value);
        }
    }

    void readArray(Variant& array, int depth) {
        skipBlanks();
        while (!atEnd()) {
            const char c = current();
            if (c == ']') {
                step();
                return;
            }
            if (c == ',') {
                step();
            } else {
                readItem(array, depth);
            }
            skipBlanks();
        }
    }
};

void Json::parse(SmartPointer<Variant>& root) {
    if (!root) {
        debugPrint("JSON: NULL pointer passed in to parse().");
        return;
    }
    // Starting over at 0 lets the same Json be parsed again. Whatever follows the root's closing
    // bracket is not looked at.
    position = 0;
    end = source.size();
    JsonReader reader{*this, source};
    reader.skipBlanks();
    if (reader.atEnd()) {
        debugPrint(source.empty() ? "JSON: No data." : "JSON: Data was all whitespace.");
        return;
    }
    const char c = reader.current();
    if (c != '[' && c != '{') {
        debugPrint("JSON: Data wasn't an array or dictionary.");
        return;
    }
    reader.step();
    // The root counts as level 1, so a container directly inside it is checked as level 2.
    constexpr int kTopLevel = 1;
    c == '[' ? reader.readArray(*root, kTopLevel) : reader.readObject(*root, kTopLevel);
}

} // namespace hal
