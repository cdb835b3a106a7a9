/*
 * Stores a tree of dynamic values, reads them with fallbacks of -1 or an empty text, and writes
 * the tree as JSON. Every node has a number, a text, a dictionary and items at once, and toJson
 * chooses the form by which containers are filled. Children are held by shared pointers, so a node
 * stored in two places is one node, and a change shows in both.
 */
#include "tavira/hal/common/Variant.h"

#include "tavira/hal/common/Debug.h"

#include "base/Convert.h"

#include <cstdlib>
#include <string>

namespace hal {
namespace {

bool arrayIndexValid(const Variant& node, int32_t index) {
    if (index < 0 || index >= node.getArraySize()) {
        debugPrint("Array index out of bounds");
        return false;
    }
    return true;
}

const std::string& sharedEmptyText() {
    // Kept on the heap and never destroyed, so references handed out stay valid even during exit.
    static const std::string* const empty = new std::string;
    return *empty;
}

void appendQuoted(std::string& output, const std::string& text) {
    output += '"';
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            output += '\\';
        }
        output += c;
    }
    output += '"';
}

} // namespace

Variant::Variant() : Variant(-1) {}

Variant::Variant(int32_t value) : number(value), text(std::to_string(value)), numeric(true) {}

Variant::Variant(const std::string& s) : number(std::atof(s.c_str())), text(s) {
    // A parsed 0 is ambiguous, so the first character settles it: "0.0" is numeric, while "abc"
    // also parses as 0 but is not.
    numeric = number != 0.0 || (!s.empty() && s[0] == '0');
}

SmartPointer<Variant> Variant::set(const std::string& key, const SmartPointer<Variant>& value) {
    // Replaces any earlier value. Storing null still creates the key: hasKey is then true, get
    // returns null and toJson leaves the entry out.
    return dictionary[key] = value;
}

SmartPointer<Variant> Variant::set(const char* key, const SmartPointer<Variant>& value) {
    return set(std::string(key), value);
}

void Variant::setInt(const std::string& key, int32_t value) {
    set(key, SmartPointer<Variant>(new Variant(value)));
}

void Variant::setInt(const char* key, int32_t value) {
    setInt(std::string(key), value);
}

SmartPointer<Variant> Variant::get(const char* key) const {
    const auto found = dictionary.find(key);
    return found == dictionary.end() ? nullptr : found->second;
}

int32_t Variant::getInt(const std::string& key) const {
    const auto found = dictionary.find(key);
    if (found == dictionary.end() || !found->second) {
        // A stored -1 reads the same as a missing key; hasKey tells the two apart.
        return -1;
    }
    return SaturatingCast<int32_t>(found->second->number);
}

bool Variant::hasKey(const std::string& key) const {
    return dictionary.count(key) != 0;
}

void Variant::clear() {
    dictionary.clear();
}

int Variant::getDictionarySize() const {
    return static_cast<int>(dictionary.size());
}

void Variant::append(const SmartPointer<Variant>& value) {
    items.push_back(value);
}

int Variant::getArraySize() const {
    return static_cast<int>(items.size());
}

SmartPointer<Variant> Variant::getArrayItem(int32_t index) const {
    // The range is checked before the cast, so a negative index never turns into a huge unsigned
    // one.
    return arrayIndexValid(*this, index) ? items[static_cast<size_t>(index)] : nullptr;
}

int32_t Variant::getArrayInt(int32_t index) const {
    const SmartPointer<Variant> item = getArrayItem(index);
    return item ? SaturatingCast<int32_t>(item->number) : -1;
}

float Variant::getArrayFloat(int32_t index) const {
    const SmartPointer<Variant> item = getArrayItem(index);
    return item ? static_cast<float>(item->number) : -1.0f;
}

const std::string& Variant::getArrayString(int32_t index) const {
    const SmartPointer<Variant> item = getArrayItem(index);
    // The reference points into a node that the array keeps alive, so it must not be used after
    // that item is replaced or removed.
    return item ? item->text : sharedEmptyText();
}

void Variant::toJson(std::string& output, bool bareNumbers) const {
    // Neither JSON form could hold both containers, so nothing is appended.
    if (!items.empty() && !dictionary.empty()) {
        debugBreak();
        return;
    }
    if (!items.empty()) {
        output += '[';
        for (size_t i = 0; i < items.size(); ++i) {
            if (i > 0) {
                output += ',';
            }
            // A null item keeps its place as an empty text, so later items keep their indices.
            items[i] ? items[i]->toJson(output, bareNumbers) : appendQuoted(output, {});
        }
        output += ']';
    } else if (!dictionary.empty()) {
        output += '{';
        bool first = true;
        for (const auto& [key, value] : dictionary) {
            if (!value) {
                continue; // a null value is an absent key
            }
            // A flag, not a position, decides the comma, because null entries are skipped: with a
            // null "a" and 1 under "b" the result is {"b":"1"} when numbers are quoted.
            output += first ? "" : ",";
            first = false;
            appendQuoted(output, key);
            output += ':';
            value->toJson(output, bareNumbers);
        }
        output += '}';
    } else if (bareNumbers && numeric) {
        // The stored text is written and not the number, so "1.50" keeps its final zero.
        output += text;
    } else {
        appendQuoted(output, text);
    }
}

} // namespace hal
