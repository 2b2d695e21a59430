#include "hostui/ExpImpMan.h"

#include <filesystem>

#include "automation/Registry.h"
#include "host/FailureCauses.h"
#include "host/Language.h"
#include "host/WorkbookHandover.h"
#include "lumo/Dictionary.h"
#include "system/PrivateFiles.h"
#include "ui/Dialogs.h"
#include "workbook/DelimitedRows.h"

namespace hostui {

const automation::ClassInfo& ExpImpMan::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<ExpImpMan>("ExpImpMan", [](auto& c) {
        c.property("Cols", &ExpImpMan::cols, &ExpImpMan::setCols);
        c.property("Rows", &ExpImpMan::rows, &ExpImpMan::setRows);
        c.property("ColCaption", &ExpImpMan::colCaption, &ExpImpMan::setColCaption);
        c.property("ColType", &ExpImpMan::colType, &ExpImpMan::setColType);
        c.property("ColWidth", &ExpImpMan::colWidth, &ExpImpMan::setColWidth);
        c.method("Export", &ExpImpMan::exportMember);
    });
    return info;
}

std::string ExpImpMan::colCaption(int32_t col) const {
    auto it = captions_.find(col);
    return it == captions_.end() ? std::string() : it->second;
}

int32_t ExpImpMan::colType(int32_t col) const {
    auto it = kinds_.find(col);
    return it == kinds_.end() ? 10 : it->second;
}

int32_t ExpImpMan::colWidth(int32_t col) const {
    auto it = widths_.find(col);
    return it == widths_.end() ? 255 : it->second;
}

bool ExpImpMan::exportData(const std::string& title, automation::Variant&, automation::Variant&) {
    // The title is a caption: proposed as a plain name in the export folder, never as a path of its own.
    const std::filesystem::path proposed = host::proposedExportFile(title, "引出数据", ".txt");
    std::string path = ui::ShowSaveFile(title, "文本文件 (*.txt)|*.txt|所有文件 (*.*)|*.*",
                                        proposed.parent_path().string(), proposed.string());
    if (path.empty()) return false;
    writeFile(path);
    return true;
}

void ExpImpMan::writeFile(const std::string& path) {
    workbook::DelimitedRows out(workbook::Separator::Tab);
    for (int32_t c = 1; c <= cols_; ++c) out.add(colCaption(c));
    out.endRow();
    for (int32_t r = 1; r <= rows_; ++r) {
        auto rowData = lumo::Dictionary::create();
        automation::Variant args[] = {automation::Variant(r), automation::Variant(rowData)};
        if (hasEvents()) events().raise("LoadData", args);
        for (int32_t c = 1; c <= cols_; ++c) {
            const automation::Variant cell = rowData->item(std::to_string(c));
            // A number by its column's kind or its own type, never by how its text starts.
            const bool number = colType(c) == NumberColumn || cell.isNumber();
            out.add(cell.textOrEmpty(), number ? workbook::CellKind::Number : workbook::CellKind::Text);
        }
        out.endRow();
    }
    try {
        // Whole or not at all, for this user only (the rows are the shop's):
        // a failed write leaves no half file and the old one as it was.
        sys::replaceFileWith(path, out.rows());
    } catch (const std::filesystem::filesystem_error& e) {
        automation::raise(automation::err::PathFileAccessError, "ExpImpMan.Export",
                          host::translate("没有引出到 {}：", {path}) + host::toldFailure(e));
    }
}

void registerExpImpMan() { automation::Registry::instance().addClass<ExpImpMan>("ZarExpImp80.ExpImpMan"); }

}  // namespace hostui
