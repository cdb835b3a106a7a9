// The toolkit's one dynamic value, and its JSON reader.
#pragma once

#include "tavira/hal/common/SmartPointer.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace hal {

/// A node with no kind tag: it is an array when it has items, else an object when it has dictionary entries, else a
/// scalar (a number with its text).
class Variant : public staticCount<Variant>, public refCountable {
public:
    /// Number -1 with the text "-1"; the reader makes every object and array from these.
    Variant();
    explicit Variant(int32_t value);
    /// The number is the longest leading part that reads as one (0 without); numeric unless that is 0 and the text does
    /// not start with the digit 0.
    explicit Variant(const std::string& text);

    /// Returns the stored node; null when null was stored.
    SmartPointer<Variant> set(const std::string& key, const SmartPointer<Variant>& value);
    SmartPointer<Variant> set(const char* key, const SmartPointer<Variant>& value);
    void setInt(const std::string& key, int32_t value);
    void setInt(const char* key, int32_t value);
    /// Null when the key is absent.
    SmartPointer<Variant> get(const char* key) const;
    /// Truncated towards zero; -1 when the key is absent or holds null.
    int32_t getInt(const std::string& key) const;
    bool hasKey(const std::string& key) const;
    /// Empties the dictionary; the items stay.
    void clear();
    int getDictionarySize() const;

    void append(const SmartPointer<Variant>& value);
    int getArraySize() const;
    /// Out of range (logged) or a null item: null.
    SmartPointer<Variant> getArrayItem(int32_t index) const;
    /// Out of range (logged) or a null item: -1.
    int32_t getArrayInt(int32_t index) const;
    float getArrayFloat(int32_t index) const;
    /// Out of range (logged) or a null item: one shared empty text.
    const std::string& getArrayString(int32_t index) const;

    /// Appends the node as JSON, with no white space. Texts are quoted unless bare numbers are asked for and the node
    /// is numeric; a double quote or backslash inside a key or text is escaped with a backslash.
    void toJson(std::string& output, bool bareNumbers) const;

    double number = -1.0;
    std::string text = "-1";
    std::map<std::string, SmartPointer<Variant>> dictionary; ///< Keys in byte order.
    std::vector<SmartPointer<Variant>> items;
    bool numeric = true;
};

/// Reads JSON text into a Variant tree, forgivingly: problems are logged and reading goes on.
class Json {
public:
    explicit Json(const std::string& source) : source(source) {}

    /// Fills the root from the text; what the root held stays unless a member replaces it.
    void parse(SmartPointer<Variant>& root);

    /// Containers nested deeper than this are not read; what was read before stays.
    static constexpr int kMaxDepth = 64;

private:
    friend struct JsonReader;

    const std::string& source;
    size_t position = 0;
    size_t end = 0;
};

} // namespace hal
