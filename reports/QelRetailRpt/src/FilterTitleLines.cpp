/*
 * Turns a filter's ranges into the caption lines of a report title, each a dictionary with its
 * text and number. The caller's index moves on with each range line, so lines added afterwards can
 * continue the numbering.
 */
#include "QelRetailRpt/FilterTitleLines.h"

#include "automation/ErrorTrap.h"
#include "vb/Strings.h"

namespace QelRetailRpt {

void addTitleLine(lumo::Vector& title, int32_t index, std::string caption) {
    auto line = lumo::Dictionary::create();
    line->setItem("FCaption", std::move(caption));
    line->setItem("FIndex", index);
    title.add(automation::Variant(line));
}

// Even without a filter, `property` is created if null and marked for the preview; the title is
// then empty.
std::shared_ptr<lumo::Vector> startFilterTitle(const std::shared_ptr<lumo::Dictionary>& filter,
                                               std::shared_ptr<lumo::Dictionary>& property, const FilterTitleKind& kind,
                                               int32_t& index) {
    auto title = lumo::Vector::create();
    if (!property) property = lumo::Dictionary::create();
    property->setItem("ShowInPreview", 1);
    if (!filter) return title;
    int32_t edition = 0;
    try {
        edition = kind.edition();
    } catch (...) {
        automation::DropError(automation::Dropped::Probe);  // every line is shown
    }
    auto valueOf = [&](const char* key) { return vb::Trim(filter->getValue(key, std::string()).textOrEmpty()); };
    // A line that cannot be written raises: the title never leaves out a filter.
    for (const FilterRangeLine& line : kind.lines) {
        if (line.notInEditionOne && edition == 1) continue;
        // A range lacking either key gets no line. Blank values do: "A01" with a blank end reads
        // 从[A01]到[], two blanks read [全部].
        if (!filter->lookup(line.beginKey) || !filter->lookup(line.endKey)) continue;
        const std::string b = valueOf(line.beginKey);
        const std::string e = valueOf(line.endKey);
        addTitleLine(
            *title, index,
            kind.langText(!b.empty() || !e.empty() ? std::string(line.rangeLabel) + "从[" + b + "]到[" + e + "]"
                                                   : std::string(line.allLabel) + "[全部]"));
        ++index;
    }
    return title;
}

}  // namespace QelRetailRpt
