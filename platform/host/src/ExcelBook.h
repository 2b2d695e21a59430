#pragma once
// One workbook of the Excel stand-in and where it was saved.
#include <string>

#include "workbook/Workbook.h"

namespace host {

struct ExcelBook {
    workbook::Workbook book;
    int number = 1;         // Book<number>
    std::string savedPath;  // empty until saved
    std::string name() const { return "Book" + std::to_string(number); }
};

}  // namespace host
