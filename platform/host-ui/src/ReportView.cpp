#include "ReportView.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <optional>
#include <sstream>

#include "ReportColumnFormat.h"
#include "ado/Recordset.h"
#include "automation/CaseInsensitive.h"
#include "automation/ErrorTrap.h"
#include "automation/Registry.h"
#include "host/ControlExtender.h"
#include "host/FailureCauses.h"
#include "host/Language.h"
#include "host/ReportRights.h"
#include "host/WorkbookHandover.h"
#include "lumo/Dictionary.h"
#include "lumo/Vector.h"
#include "system/PrivateFiles.h"
#include "ui/Application.h"
#include "ui/Dialogs.h"
#include "ui/FormLayout.h"
#include "ui/ListItem.h"
#include "ui/Printing.h"
#include "ui/TextMetrics.h"
#include "ui/Types.h"
#include "workbook/DelimitedRows.h"

namespace hostui {

namespace {

// The object a member answers, nullptr for Nothing or no object.
automation::ObjectPtr objectOf(const automation::ObjectPtr& owner, const char* member) {
    automation::Variant v = owner->get(member);
    return v.isObject() ? v.toObject() : nullptr;
}

bool isOK(const automation::ObjectPtr& runner) {
    auto result = std::dynamic_pointer_cast<lumo::Dictionary>(objectOf(runner, "Result"));
    automation::Variant ok = result ? result->getValue("OK", false) : automation::Variant(false);
    return !ok.isNull() && ok.toBool();
}

std::string errorOf(const automation::ObjectPtr& runner) {
    auto result = std::dynamic_pointer_cast<lumo::Dictionary>(objectOf(runner, "Result"));
    return result ? result->getValue("Error", std::string()).textOrEmpty() : std::string();
}

bool endsWithCsv(const std::string& path) {
    return path.size() >= 4 && automation::iequals(path.substr(path.size() - 4), ".csv");
}

}  // namespace

const automation::ClassInfo& ReportControl::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<ReportControl>("ReportControl", [](auto& c) {
        c.property("SystemName", &ReportControl::systemName, &ReportControl::setSystemName);
        c.method("ShowReport", &ReportControl::showReport);
    });
    return info;
}

void ReportControl::showReport(const automation::ObjectPtr& report) {
    if (!view_) automation::raise(automation::err::ObjectNotSet, "ReportControl.ShowReport");
    view_->showReport(report);
}

ReportView::ReportView() : Form("frmReportView") {
    setCaption("报表");
    control_ = std::make_shared<ReportControl>(this);
    extender_ = std::make_shared<host::ControlExtender>(control_);
    lvwRows.setView(3);
    lvwRows.setFullRowSelect(true);
    const std::pair<ui::CommandButton*, const char*> buttons[] = {
        {&cmdRefresh, "刷新"}, {&cmdFilter, "过滤"}, {&cmdDetail, "明细"}, {&cmdPrint, "打印"},
        {&cmdExport, "引出"},  {&cmdPrev, "上一页"}, {&cmdNext, "下一页"}, {&cmdClose, "关闭"}};
    for (auto& [button, caption] : buttons) button->setCaption(caption);
    cmdClose.setCancel(true);
    // The report's name and its conditions (as many lines as they take),
    // the rows taking the rest of the window, the page and the buttons at
    // the bottom.
    lblTitle.setWordWrap(true);
    ui::FormLayout()
        .field(lblName, 11400)
        .fill(lblTitle, 660)
        .fill(lvwRows, 5400)
        .field(lblPage, 4800)
        .buttons({&cmdRefresh, &cmdFilter, &cmdDetail, &cmdPrint, &cmdExport, &cmdPrev, &cmdNext, &cmdClose})
        .applyTo(*this, 11880, 7550);
    cmdRefresh.onClick([this] {
        if (runner_ && run(false)) display();
    });
    cmdFilter.onClick([this] {
        if (runner_ && run(true)) display();
    });
    cmdDetail.onClick([this] { drillDown(); });
    cmdPrint.onClick([this] { print(); });
    cmdExport.onClick([this] { exportRows(); });
    cmdPrev.onClick([this] {
        if (page_ > 0) --page_, showPage();
    });
    cmdNext.onClick([this] {
        if ((page_ + 1) * PageSize < rowCount()) ++page_, showPage();
    });
    cmdClose.onClick([this] { unload(); });
    onActivate([this] {
        if (shownOnce_) return;
        shownOnce_ = true;
        try {
            if (listener_) listener_->call("AfterShow");
            else if (runner_) display();
        } catch (...) {
            auto error = automation::TrapError();
            ui::MsgBox(host::toldFailure(error), ui::vbExclamation, "报表");
            unload();
        }
    });
}

ReportView::~ReportView() { control_->forget(); }

void ReportView::open(const std::string& caption, const automation::ObjectPtr& listener) {
    auto view = std::make_shared<ReportView>();
    if (!caption.empty()) view->setCaption(caption);
    view->listener_ = listener;
    // Opened as the report the listener holds (the console's): a drill-down
    // from another viewer needs that report's own right.
    if (listener && listener->hasMember("RptID"))
        if (const int32_t id = listener->get("RptID").toLong(); id != 0) view->setOpenedAs(std::to_string(id));
    if (listener)
        listener->call("AttachObject",
                       automation::Variant(std::static_pointer_cast<automation::Object>(view->extender_)));
    view->show(ui::vbModal);
}

void ReportView::showReport(const automation::ObjectPtr& report) {
    if (!report) automation::raise(automation::err::ObjectNotSet, "ReportControl.ShowReport");
    // A report is shown only with its own right, whichever road brought it
    // here (the console's entry, which asked already, or a list of reports).
    if (report->hasMember("RptID")) {
        const automation::Variant id = report->get("RptID");
        if (!id.isEmptyOrNull() && !host::mayReadReport(id.toLong(), ShowSource)) {
            unload();
            return;
        }
    }
    if (report->hasMember("ProgID")) {
        runner_ = automation::CreateObject(report->get("ProgID").toString());
        runner_->let("RptID", report->get("RptID"));
        runner_->call("ShowFilter", true);
        if (!isOK(runner_)) {  // cancelled or refused: nothing to show
            unload();
            return;
        }
        runner_->call("GetReportData");
        tellFailure();
    } else {
        runner_ = report;  // a runner that holds its rows already
    }
    display();
}

bool ReportView::run(bool newFilter) {
    if (newFilter) {
        runner_->call("ShowFilter", true);
        if (!isOK(runner_)) return false;
        runner_->call("GetReportData");
    } else {
        runner_->call("Refresh");  // the same query again
    }
    tellFailure();
    return true;
}

void ReportView::tellFailure() {
    if (isOK(runner_)) return;
    const std::string error = errorOf(runner_);
    ui::MsgBox(error.empty() ? "报表没有取得数据。" : error, ui::vbInformation, "报表");
}

void ReportView::display() {
    columns_.clear();
    auto header = std::dynamic_pointer_cast<lumo::Vector>(objectOf(runner_, "Header"));
    if (isOK(runner_) && header) {
        auto& vector = *header;
        // A caption followed by "+|" k times stands over its column and the
        // next k; each of them shows it before its second caption.
        std::string group;
        int spanned = 0;
        for (int32_t i = 1; i <= vector.count(); ++i) {
            auto& column = automation::objectOf(vector.item(i));
            std::string caption = column.get("Item", "FColCaption").textOrEmpty();
            if (!caption.empty() && caption.back() == '$') caption.pop_back();
            int marks = 0;
            while (caption.size() >= 2 && caption.compare(caption.size() - 2, 2, "+|") == 0) {
                caption.resize(caption.size() - 2);
                ++marks;
            }
            if (marks > 0) {
                group = caption;
                spanned = marks + 1;
            }
            const std::string second = column.get("Item", "FHeadSecond").textOrEmpty();
            if (spanned > 0) {
                caption = second.empty() ? group : group + "/" + second;
                --spanned;
            } else if (!second.empty()) {
                caption = caption.empty() ? second : caption + "/" + second;
            }
            const bool visible = column.get("Item", "FVisible").toLong() == 1;
            automation::Variant hide = column.get("Item", "FForceHide");
            if (!visible || (!hide.isEmptyOrNull() && hide.toBool())) continue;
            automation::Variant showTime = column.get("Item", "FShowTime");
            columns_.push_back({caption, column.get("Item", "FColName").textOrEmpty(),
                                reportColumnFormat(column.get("Item", "FColType").textOrEmpty(),
                                                   !showTime.isEmptyOrNull() && showTime.toBool())});
        }
    }
    automation::ObjectPtr property = objectOf(runner_, "Property");
    lblName.setCaption(property ? property->get("Item", "Name").textOrEmpty() : "");
    std::string title;
    for (const std::string& line : titleLines()) title += (title.empty() ? "" : "  ") + line;
    lblTitle.setCaption(title);
    lvwRows.clearColumns();
    for (const Column& c : columns_)
        lvwRows.addColumn(c.caption, ColumnTwips, reportColumnIsFigure(c.format) ? 1 : 0);  // right : left
    page_ = 0;
    showPage();
}

std::string ReportView::periodLine() const {
    auto result = runner_ ? std::dynamic_pointer_cast<lumo::Dictionary>(objectOf(runner_, "Result")) : nullptr;
    automation::Variant object =
        result ? result->getValue("RptTitleObject", automation::Variant()) : automation::Variant();
    if (!object.isObject() || !object.toObject()) return {};
    const std::string range = automation::objectOf(object).get("Item", "ShowDateDiff").textOrEmpty();
    std::string from, to;
    for (size_t start = 0; start <= range.size();) {
        const size_t end = std::min(range.find('|', start), range.size());
        const std::string part = range.substr(start, end - start);
        if (part.rfind("BDate,", 0) == 0) from = part.substr(6);
        if (part.rfind("EDate,", 0) == 0) to = part.substr(6);
        start = end + 1;
    }
    if (from.empty() && to.empty()) return {};
    return "日期：" + from + " 至 " + to;
}

int ReportView::rowCount() const {
    if (!runner_ || !isOK(runner_) || columns_.empty()) return 0;
    auto rs = std::dynamic_pointer_cast<ado::Recordset>(objectOf(runner_, "rs"));
    return rs && rs->state() != 0 ? rs->recordCount() : 0;
}

std::vector<std::string> ReportView::titleLines() const {
    std::vector<std::string> lines;
    // The period the report covers, which its result names ("ShowDateDiff":
    // "BDate,<from>|EDate,<to>"), heads its conditions.
    if (std::string period = periodLine(); !period.empty()) lines.push_back(period);
    auto title = runner_ ? std::dynamic_pointer_cast<lumo::Vector>(objectOf(runner_, "Title")) : nullptr;
    if (!title) return lines;
    auto& vector = *title;
    for (int32_t i = 1; i <= vector.count(); ++i)
        lines.push_back(automation::objectOf(vector.item(i)).get("Item", "FCaption").textOrEmpty());
    return lines;
}

std::vector<std::string> ReportView::captions() const {
    std::vector<std::string> out;
    for (const Column& c : columns_) out.push_back(c.caption);
    return out;
}

std::vector<std::vector<std::string>> ReportView::rows(int first, int count) const {
    std::vector<std::vector<std::string>> out;
    forEachRow(first, count, [&](const std::vector<std::string>& cells) { out.push_back(cells); });
    return out;
}

void ReportView::forEachRow(int first, int count,
                            const std::function<void(const std::vector<std::string>&)>& each) const {
    if (rowCount() == 0) return;
    auto rs = std::dynamic_pointer_cast<ado::Recordset>(objectOf(runner_, "rs"));
    // Each column's field is found once, not once per row.
    std::vector<std::optional<size_t>> fields;
    for (const Column& c : columns_) fields.push_back(rs->findField(c.field));
    std::vector<std::string> cells(columns_.size());
    rs->moveFirst();
    if (first > 0) rs->move(first);
    for (int done = 0; !rs->eof() && (count < 0 || done < count); rs->moveNext(), ++done) {
        for (size_t i = 0; i < columns_.size(); ++i)
            cells[i] = fields[i] ? reportCellText(rs->value(*fields[i]), columns_[i].format) : std::string();
        each(cells);
    }
}

void ReportView::showPage() {
    lvwRows.clearItems();
    // Each column as wide as its caption and the cells of the page are
    // drawn (a date with its time, a barcode read whole), at least as the
    // list's columns are by default.
    std::vector<int> widths;
    auto widen = [&](size_t column, const std::string& text) {
        if (widths.size() <= column) widths.resize(column + 1, ColumnTwips);
        const int twips = (ui::drawingTextExtent(&lvwRows.font(), text).width + CellMarginPixels) * ui::TwipsPerPixel;
        widths[column] = std::max(widths[column], twips);
    };
    for (size_t i = 0; i < columns_.size(); ++i) widen(i, columns_[i].caption);
    for (const auto& cells : rows(page_ * PageSize, PageSize)) {
        ui::ListItem& item = lvwRows.addItem(cells.empty() ? std::string() : cells[0]);
        for (size_t i = 1; i < cells.size(); ++i) item.setSubItem(static_cast<int>(i), cells[i]);
        for (size_t i = 0; i < cells.size(); ++i) widen(i, cells[i]);
    }
    for (size_t i = 0; i < widths.size() && static_cast<int>(i) < lvwRows.columnCount(); ++i)
        lvwRows.column(static_cast<int>(i + 1)).setWidth(widths[i]);
    const int total = rowCount();
    const int pages = std::max(1, (total + PageSize - 1) / PageSize);
    lblPage.setCaption("第 " + std::to_string(page_ + 1) + "/" + std::to_string(pages) + " 页，共 " +
                       std::to_string(total) + " 行");
    cmdPrev.setEnabled(page_ > 0);
    cmdNext.setEnabled((page_ + 1) * PageSize < total);
}

void ReportView::drillDown() {
    ui::ListItem* item = lvwRows.selectedItem();
    if (!runner_ || !item) {
        ui::MsgBox("请先选择一行。", ui::vbInformation, "报表");
        return;
    }
    // The detail is a report of its own with its own right: the right to a
    // summary does not show the journal's lines behind it. Asked at each
    // drill-down, before the detail is queried.
    if (const int32_t detailId = detailReportId(); detailId != 0 && !host::mayReadReport(detailId, DetailSource))
        return;
    const int32_t row = page_ * PageSize + lvwRows.indexOf(item) - 1;
    automation::Variant detail = runner_->call("GetDetailReport", row);
    if (!detail.isObject() || !detail.toObject()) return;  // a total row, or a failure the runner told
    if (extender_->hasEvents() && extender_->events().listenerCount() > 0) {
        extender_->raiseObjectEvent("ShowDetailReport", {{"Report", detail}});
        return;
    }
    auto view = std::make_shared<ReportView>();
    view->runner_ = detail.toObject();
    // The road a drill-down is: the detail report's, whose right the program's gate asks too.
    if (const int32_t detailId = detailReportId(); detailId != 0) view->setOpenedAs(std::to_string(detailId));
    view->show(ui::vbModal);
}

int32_t ReportView::detailReportId() const {
    auto property = std::dynamic_pointer_cast<lumo::Dictionary>(objectOf(runner_, "Property"));
    const automation::Variant id = property ? property->getValue("DetailRptID", 0) : automation::Variant(0);
    return id.isEmptyOrNull() ? 0 : id.toLong();
}

void ReportView::print() {
    ui::Printout p;
    p.source = "lvwRows";
    p.title = lblName.caption();
    std::vector<std::vector<std::string>> table{captions()};
    for (auto& r : rows(0, -1)) table.push_back(std::move(r));
    p.pages = ui::renderTable(table, 1);
    if (p.pages.empty()) p.pages.emplace_back();
    auto& first = p.pages.front();
    std::vector<std::string> head{lblName.caption()};
    for (const std::string& line : titleLines()) head.push_back(line);
    first.insert(first.begin(), head.begin(), head.end());
    ui::app().addPrintout(std::move(p));
}

void ReportView::exportRows() {
    const std::string name = lblName.caption().empty() ? "报表" : lblName.caption();
    // The report's caption as a plain name in the export folder, never as a path of its own.
    const std::filesystem::path proposed = host::proposedExportFile(name, "报表", ".csv");
    const std::string path = ui::ShowSaveFile("引出报表", "CSV 文件 (*.csv)|*.csv|文本文件 (*.txt)|*.txt",
                                              proposed.parent_path().string(), proposed.string());
    if (path.empty()) return;
    // A figure column's cells are numbers; every other cell is a text, kept a
    // text where a spreadsheet would take it as a formula.
    std::vector<workbook::CellKind> kinds;
    for (const Column& c : columns_)
        kinds.push_back(reportColumnIsFigure(c.format) ? workbook::CellKind::Number : workbook::CellKind::Text);
    std::string out;
    if (endsWithCsv(path)) {
        workbook::DelimitedRows csv(workbook::Separator::Comma);
        for (const std::string& caption : captions()) csv.add(caption);
        csv.endRow();
        forEachRow(0, -1, [&](const std::vector<std::string>& cells) {
            for (size_t i = 0; i < cells.size(); ++i) csv.add(cells[i], kinds[i]);
            csv.endRow();
        });
        out = "\xEF\xBB\xBF" + csv.rows();  // UTF-8, said so for the spreadsheet that opens it
    } else {
        // The table as printed, which a spreadsheet may open too: each cell
        // as the text exports write it, on its row's line.
        auto line = [](const std::string& cell, workbook::CellKind kind = workbook::CellKind::Text) {
            return workbook::onOneLine(workbook::exportedCell(cell, kind));
        };
        auto written = [&](std::vector<std::string> cells, bool captionRow) {
            for (size_t i = 0; i < cells.size(); ++i) cells[i] = captionRow ? line(cells[i]) : line(cells[i], kinds[i]);
            return cells;
        };
        std::ostringstream text;
        text << line(name) << "\n";
        for (const std::string& l : titleLines()) text << line(l) << "\n";
        std::vector<std::vector<std::string>> table{written(captions(), true)};
        for (auto& r : rows(0, -1)) table.push_back(written(std::move(r), false));
        for (const auto& page : ui::renderTable(table, 1, INT_MAX))
            for (const std::string& l : page) text << l << "\n";
        out = text.str();
    }
    try {
        // The rows are the shop's (members, their money): for this user's
        // eyes only, and whole or not at all: a failed write leaves no file.
        sys::replaceFileWith(path, out);
    } catch (const std::filesystem::filesystem_error& e) {
        ui::MsgBox(host::translate("没有引出到 {}：", {path}) + host::toldFailure(e), ui::vbExclamation, "报表");
        return;
    }
    ui::MsgBox("已引出到 " + path, ui::vbInformation, "报表");
}

}  // namespace hostui
