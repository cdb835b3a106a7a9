#include "tavira/text/TextTable.h"

#include <algorithm>

namespace {

struct RowRange {
    size_t first = 0; ///< Row of the shared order.
    size_t last = 0;  ///< Inclusive.
};

/// Where the service's own rows stand in the shared key order.
constexpr RowRange kServiceRanges[] = {{0, 117}, {120, 123}, {793, 793}, {807, 807}, {890, 891}, {1011, 1025}};

constexpr size_t CountServiceRows() {
    size_t rows = 0;
    for (const RowRange& range : kServiceRanges) {
        rows += range.last - range.first + 1;
    }
    return rows;
}
static_assert(CountServiceRows() == kTvServiceRowCount, "the merge reads exactly the translated rows");

bool IsServiceRow(size_t row) {
    return std::any_of(std::begin(kServiceRanges), std::end(kServiceRanges),
                       [row](const RowRange& range) { return row >= range.first && row <= range.last; });
}

} // namespace

TvTextTable::~TvTextTable() {
    while (!entries.empty()) {
        entries.pop_back();
    }
}

void TvTextTable::append(const TvTextRow& row) {
    entries.push_back({std::string(row.key), std::string(row.value)});
}

TvTextTable TvText_MakeTable(std::span<const TvTextRow> rows) {
    TvTextTable table;
    table.reserve(rows.size());
    for (const TvTextRow& row : rows) {
        table.append(row);
    }
    return table;
}

TvTextTable TvText_MakeTableWithCompanionRows(std::span<const TvTextRow, kTvServiceRowCount> serviceRows) {
    auto nextServiceRow = serviceRows.begin();
    auto nextCompanionRow = TvText_CompanionRows().begin();

    TvTextTable table;
    table.reserve(kTvTextRowCount);
    for (size_t row = 0; row < kTvTextRowCount; ++row) {
        table.append(IsServiceRow(row) ? *nextServiceRow++ : *nextCompanionRow++);
    }
    return table;
}
