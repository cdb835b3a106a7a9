// How a language's constant rows become the owned, modifiable table that hal::Localisation works on.
//
// Besides the service's own rows, every table carries the texts of the companion application that shares the
// account service. The game never shows those.
#pragma once

#include "tavira/hal/common/Localisation.h"

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

/// A row as the source spells it. Arrays of these cost the compiler nothing, unlike arrays of std::string.
struct TvTextRow {
    std::string_view key;
    std::string_view value; ///< UTF-8; a micro sign marks a no-break space.
};

/// A language's rows, owned and modifiable, made once in row order and never moved.
///
/// The rows go newest first, each value before its key, both at exit and when making a row fails halfway through
/// the table, so a table comes apart in the exact reverse of the order it was made in.
class TvTextTable {
public:
    TvTextTable() = default;
    TvTextTable(TvTextTable&& other) noexcept = default;
    TvTextTable& operator=(TvTextTable&&) = delete;
    ~TvTextTable();

    void reserve(size_t rows) { entries.reserve(rows); }
    void append(const TvTextRow& row);

    hal::Localisation::Entry* data() { return entries.data(); }
    size_t size() const { return entries.size(); }

private:
    std::vector<hal::Localisation::Entry> entries;
};

constexpr size_t kTvTextRowCount = 1026;    ///< Every table but English; all of them share one key order.
constexpr size_t kTvEnglishRowCount = 1098; ///< English has an order of its own and repeats two keys.
constexpr size_t kTvServiceRowCount = 141;  ///< The rows that are not the companion application's.

TvTextTable TvText_MakeTable(std::span<const TvTextRow> rows);

/// For a language that translates only the service's rows: fills the rest of the shared order in English.
TvTextTable TvText_MakeTableWithCompanionRows(std::span<const TvTextRow, kTvServiceRowCount> serviceRows);

/// The companion application's rows in the shared order, in English.
std::span<const TvTextRow> TvText_CompanionRows();
