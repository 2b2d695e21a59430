#pragma once
// The host's report viewer ("QelReportView.ReportView", opened through the
// host main object's ShowForm): a window whose report control the console's
// listener attaches to (AttachObject) and fills (AfterShow, which calls the
// control's ShowReport). ShowReport takes a report of the catalogue (its
// ProgID names the runner: the runner is made, shows the filter and fetches
// the rows) or a runner that already holds rows (a drill-down).
//
// The window shows the report's name, its title lines, the visible columns
// (captions without their closing "$", a caption that stands over several
// columns ("收款+|+|") before each one's second caption as "收款/现金",
// amounts with two places) and the
// rows a page at a time. Its buttons: cmdRefresh (the same query again),
// cmdFilter (a new filter, then the query), cmdDetail (the detail of the
// chosen row, as a further window), cmdPrint (a printout), cmdExport (a
// text file or, for a ".csv" name, UTF-8 CSV of every row, its cells written
// for a spreadsheet: workbook/DelimitedRows.h), cmdPrev,
// cmdNext, cmdClose. A run that fails after an accepted filter is told: its
// "Error", or a notice when it has none.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "automation/ClassInfo.h"
#include "ui/CommandButton.h"
#include "ui/Form.h"
#include "ui/Label.h"
#include "ui/ListView.h"

namespace host {
class ControlExtender;
}

namespace hostui {

class ReportControl;

class ReportView : public ui::Form {
public:
    static constexpr const char* ProgId = "QelReportView.ReportView";
    static constexpr int PageSize = 20;
    // The source a refused drill-down names.
    static constexpr const char* DetailSource = "QelReportView.ReportView.Detail";
    static constexpr const char* ShowSource = "QelReportView.ReportView.ShowReport";
    // A column's least width, and the room beside a cell's text (pixels).
    static constexpr int ColumnTwips = 1440, CellMarginPixels = 12;

    ReportView();
    ~ReportView() override;

    // Opens a viewer modally: the listener (may be Nothing) gets the report
    // control's wrapper (AttachObject), then AfterShow once it is shown.
    static void open(const std::string& caption, const automation::ObjectPtr& listener);

    // What the report control asks for.
    void showReport(const automation::ObjectPtr& report);
    const std::shared_ptr<host::ControlExtender>& extender() const { return extender_; }
    const automation::ObjectPtr& runner() const { return runner_; }

    ui::Label& lblName = add<ui::Label>("lblName");
    ui::Label& lblTitle = add<ui::Label>("lblTitle");
    ui::ListView& lvwRows = add<ui::ListView>("lvwRows");
    ui::Label& lblPage = add<ui::Label>("lblPage");
    ui::CommandButton& cmdRefresh = add<ui::CommandButton>("cmdRefresh");
    ui::CommandButton& cmdFilter = add<ui::CommandButton>("cmdFilter");
    ui::CommandButton& cmdDetail = add<ui::CommandButton>("cmdDetail");
    ui::CommandButton& cmdPrint = add<ui::CommandButton>("cmdPrint");
    ui::CommandButton& cmdExport = add<ui::CommandButton>("cmdExport");
    ui::CommandButton& cmdPrev = add<ui::CommandButton>("cmdPrev");
    ui::CommandButton& cmdNext = add<ui::CommandButton>("cmdNext");
    ui::CommandButton& cmdClose = add<ui::CommandButton>("cmdClose");

private:
    struct Column {
        std::string caption;
        std::string field;
        std::string_view format;  // reportColumnFormat of its format code
    };
    // Runs the held runner's query (after a filter when asked) and shows it;
    // false when there is nothing to show.
    bool run(bool newFilter);
    // A run that ended "OK" False: its "Error", or a notice when it has none.
    void tellFailure();
    void display();
    void showPage();
    void drillDown();
    // The report a drill-down opens, as the shown report's properties name
    // it ("DetailRptID"); 0 when it names none.
    int32_t detailReportId() const;
    void print();
    void exportRows();
    int rowCount() const;
    std::vector<std::string> titleLines() const;
    // "日期：<from> 至 <to>" of the period the run covers; empty where it names none.
    std::string periodLine() const;
    std::vector<std::string> captions() const;
    // The rows from `first`, at most `count` (-1: all), as shown.
    std::vector<std::vector<std::string>> rows(int first, int count) const;
    // Hands `each` the shown cells of the rows from `first` on (count < 0:
    // to the end), one row at a time: an export of a million rows never
    // holds them all.
    void forEachRow(int first, int count, const std::function<void(const std::vector<std::string>&)>& each) const;

    std::shared_ptr<ReportControl> control_;
    std::shared_ptr<host::ControlExtender> extender_;
    automation::ObjectPtr listener_;
    automation::ObjectPtr runner_;
    std::vector<Column> columns_;
    int page_ = 0;
    bool shownOnce_ = false;
};

// The report control inside the viewer, as the listener reaches it.
class ReportControl : public automation::Object {
public:
    explicit ReportControl(ReportView* view) : view_(view) {}
    const automation::ClassInfo& classInfo() const override;

    std::string systemName() const { return systemName_; }
    void setSystemName(const std::string& v) { systemName_ = v; }
    void showReport(const automation::ObjectPtr& report);
    void forget() { view_ = nullptr; }

private:
    ReportView* view_;
    std::string systemName_;
};

}  // namespace hostui
