#pragma once
// The borders of a block of cells of the Excel stand-in: LineStyle 1 (or
// any line) draws thin borders round every cell, -4142 (none) removes them.
#include <memory>

#include "ExcelRange.h"

namespace host {

class ExcelBorders : public automation::Object {
public:
    explicit ExcelBorders(std::shared_ptr<ExcelRange> range) : range_(std::move(range)) {}
    int32_t lineStyle() const { return range_->border() ? 1 : -4142; }
    void setLineStyle(int32_t style);
    const automation::ClassInfo& classInfo() const override;

private:
    std::shared_ptr<ExcelRange> range_;
};

}  // namespace host
