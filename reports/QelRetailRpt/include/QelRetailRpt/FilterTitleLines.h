#pragma once
// The lines of a report's filter title (the dictionaries FCaption, FIndex
// that the viewer prints above the rows), and those that name a range of
// the filter by a pair of keys: "商品编码从[01]到[09]", or "商品编码[全部]"
// when both ends are empty. The retail and the member reports list their
// pairs in tables of rows.
//
//   constexpr FilterRangeLine kLines[] = {{"BItemNumber", "EItemNumber", "商品编码", "商品编码", false}};
//   int32_t index = 0;
//   auto title = startFilterTitle(filter, property, {kLines, getAppType, GetLangText}, index);
//   if (filter) addTitleLine(*title, index++, ...);   // the report's own lines
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "lumo/Dictionary.h"
#include "lumo/Vector.h"

namespace QelRetailRpt {

struct FilterRangeLine {
    const char* beginKey;
    const char* endKey;
    const char* rangeLabel;  // before "从["
    const char* allLabel;    // before "[全部]"
    bool notInEditionOne;    // edition 1 has no auxiliary properties and no orders
};

// What a report library's title reads: its range lines, its edition and
// the words of a text in the user's language.
struct FilterTitleKind {
    std::span<const FilterRangeLine> lines;
    int32_t (*edition)();
    std::string (*langText)(std::string_view);
};

// Appends one title line.
void addTitleLine(lumo::Vector& title, int32_t index, std::string caption);

// The title as every report starts it: sets the property "ShowInPreview"
// to 1 (a new property dictionary when none is given) and, with a filter,
// adds a line for each range row whose two keys the filter holds (a Null
// value counts as empty); `index` ends past the last line. An edition that
// cannot be read shows every line; a line that cannot be made is left out:
// the title is only shown.
std::shared_ptr<lumo::Vector> startFilterTitle(const std::shared_ptr<lumo::Dictionary>& filter,
                                               std::shared_ptr<lumo::Dictionary>& property, const FilterTitleKind& kind,
                                               int32_t& index);

}  // namespace QelRetailRpt
