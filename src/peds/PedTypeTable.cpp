/*
 * Keeps one record for each pedestrian type, holding the bit that stands for the type and the
 * masks of what it fears and avoids. Init either adopts a ready table or reads the data file into
 * its own. A single list of names serves both the type lines and the lists of fears, turning a
 * known word into a bit and, for a kind of person, a type. While the file is read, a type's line
 * chooses the record that the following lines fill.
 */
#include "peds/PedTypeTable.h"

#include <algorithm>

#include "platform/FileAccess.h"
#include "streaming/DataText.h"

namespace {

struct RelationName {
    std::string_view name;
    ePedRelationBit bit = ePedRelationBit::None;
    ePedType type = ePedType::Invalid; ///< Dangers are no type.
};

// Names are matched exactly, case included. A danger such as GUN has a bit but no type, so it can
// stand in a list but cannot begin a record.
constexpr RelationName kRelationNames[] = {
    {"PLAYER1", ePedRelationBit::Player1, ePedType::Player1},
    {"PLAYER2", ePedRelationBit::Player2, ePedType::Player2},
    {"PLAYER3", ePedRelationBit::Player3, ePedType::Player3},
    {"PLAYER4", ePedRelationBit::Player4, ePedType::Player4},
    {"CIVMALE", ePedRelationBit::CivMale, ePedType::CivMale},
    {"CIVFEMALE", ePedRelationBit::CivFemale, ePedType::CivFemale},
    {"COP", ePedRelationBit::Cop, ePedType::Cop},
    {"GANG1", ePedRelationBit::Gang1, ePedType::Gang1},
    {"GANG2", ePedRelationBit::Gang2, ePedType::Gang2},
    {"GANG3", ePedRelationBit::Gang3, ePedType::Gang3},
    {"GANG4", ePedRelationBit::Gang4, ePedType::Gang4},
    {"GANG5", ePedRelationBit::Gang5, ePedType::Gang5},
    {"GANG6", ePedRelationBit::Gang6, ePedType::Gang6},
    {"GANG7", ePedRelationBit::Gang7, ePedType::Gang7},
    {"GANG8", ePedRelationBit::Gang8, ePedType::Gang8},
    {"GANG9", ePedRelationBit::Gang9, ePedType::Gang9},
    {"EMERGENCY", ePedRelationBit::Emergency, ePedType::Emergency},
    {"FIREMAN", ePedRelationBit::Fireman, ePedType::Fireman},
    {"CRIMINAL", ePedRelationBit::Criminal, ePedType::Criminal},
    {"PROSTITUTE", ePedRelationBit::Prostitute, ePedType::Prostitute},
    {"SPECIAL", ePedRelationBit::Special, ePedType::Special},
    {"GUN", ePedRelationBit::Gun},
    {"COP_CAR", ePedRelationBit::CopCar},
    {"FAST_CAR", ePedRelationBit::FastCar},
    {"EXPLOSION", ePedRelationBit::Explosion},
    {"DEADPEDS", ePedRelationBit::DeadPeds},
};

PedTypeRecords g_ownRecords;
PedTypeRecords* g_records = &g_ownRecords;

RelationName FindRelation(std::string_view name) {
    const auto* found = std::ranges::find(kRelationNames, name, &RelationName::name);
    return found != std::end(kRelationNames) ? *found : RelationName{};
}

/// The three first figures of a type's line are written in fiftieths.
constexpr float kFigureScale = 0.02f;

/// Figures that the line lacks keep their values.
void ReadFigures(CFieldReader& fields, CPedTypeRecord& record) {
    auto& scaled = record.unusedScaledFigures;
    // The stored figures are scaled back first, so one that the line lacks survives the scaling
    // below: 1.0 becomes 50 and then 1.0 again.
    float first = scaled[0] / kFigureScale;
    float second = scaled[1] / kFigureScale;
    float third = scaled[2] / kFigureScale;
    fields.Read(first, second, third, record.unusedFigures[0], record.unusedFigures[1]);
    scaled = {first * kFigureScale, second * kFigureScale, third * kFigureScale};
}

uint32_t ReadRelationList(CFieldReader& fields) {
    uint32_t mask = 0;
    for (std::string_view name; fields.Read(name);) {
        // GUN and COP together give 0x100000 | 0x40 = 0x100040; an unknown name adds 0.
        mask |= CPedTypeTable::GetRelationBit(name);
    }
    return mask;
}

} // namespace

void CPedTypeTable::Init(PedTypeRecords* table) {
    g_records = table != nullptr ? table : &g_ownRecords;
    if (table == nullptr) {
        g_ownRecords = {};
        LoadFromFile();
    }
}

// A type's line is followed by its "Threat" and "Avoid" lines. The five figures after its name have no effect.
void CPedTypeTable::LoadFromFile() {
    CFileAccess::SelectDir("Data");
    CDataTextFile file("PED.DAT");
    CFileAccess::SelectDir("");

    // Until a type's line is met, lists go to the blank record and are lost.
    ePedType current = ePedType::Invalid;
    while (const auto line = file.NextLine()) {
        CFieldReader fields(*line);
        std::string_view word;
        fields.Read(word);
        if (word == "Threat") {
            Get(current).threatMask = ReadRelationList(fields);
        } else if (word == "Avoid") {
            Get(current).avoidMask = ReadRelationList(fields);
        } else {
            // An unknown name makes current Invalid, so the Threat and Avoid lines after it are
            // rejected too and do not overwrite the masks of the previous type.
            current = FindTypeByName(word);
            CPedTypeRecord& record = Get(current);
            record.relationBit = GetRelationBit(word);
            ReadFigures(fields, record);
        }
        if (current == ePedType::Invalid) {
            file.Reject("belongs to no pedestrian type");
        }
    }
}

uint32_t CPedTypeTable::GetRelationBit(std::string_view name) {
    return MaskOf(FindRelation(name).bit);
}

ePedType CPedTypeTable::FindTypeByName(std::string_view name) {
    return FindRelation(name).type;
}

CPedTypeRecord& CPedTypeTable::Get(ePedType type) {
    // As size_t a negative number becomes huge, so one comparison covers both ends; Invalid, 23,
    // is just past the last record.
    if (const auto index = static_cast<size_t>(type); index < g_records->size()) {
        return (*g_records)[index];
    }
    static CPedTypeRecord blank;
    // Wiped on each call, so earlier writes do not show. relationBit is set to 0 because its
    // default is the bit of Player1, which others may fear.
    blank = {.relationBit = 0};
    return blank;
}

PedTypeRecords& CPedTypeTable::GetRecords() {
    return *g_records;
}
