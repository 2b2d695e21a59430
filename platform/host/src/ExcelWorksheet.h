#pragma once
// A sheet of a workbook of the Excel stand-in.
#include <memory>
#include <optional>
#include <string>

#include "ExcelBook.h"
#include "automation/ClassInfo.h"

namespace host {

class ExcelWorksheet : public automation::Object {
public:
    ExcelWorksheet(std::shared_ptr<ExcelBook> book, std::size_t index) : book_(std::move(book)), index_(index) {}

    automation::ObjectPtr cells(int32_t row, int32_t col);
    // Range(cell) / Range(first, last) with cells or addresses, or Range("A1:C3").
    automation::ObjectPtr range(const automation::Variant& first, const automation::Variant& last);
    automation::ObjectPtr columns(std::optional<int32_t> col);
    automation::ObjectPtr rows(std::optional<int32_t> row);
    void activate();
    std::string name() const;
    void setName(const std::string& name);
    const automation::ClassInfo& classInfo() const override;

private:
    std::shared_ptr<ExcelBook> book_;
    std::size_t index_;
};

}  // namespace host
