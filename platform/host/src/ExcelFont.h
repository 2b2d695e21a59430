#pragma once
// The font of a block of cells of the Excel stand-in (Size, Bold).
#include <memory>

#include "ExcelRange.h"

namespace host {

class ExcelFont : public automation::Object {
public:
    explicit ExcelFont(std::shared_ptr<ExcelRange> range) : range_(std::move(range)) {}
    double size() const { return range_->fontSize(); }
    void setSize(double size);
    bool bold() const { return range_->bold(); }
    void setBold(bool bold);
    const automation::ClassInfo& classInfo() const override;

private:
    std::shared_ptr<ExcelRange> range_;
};

}  // namespace host
