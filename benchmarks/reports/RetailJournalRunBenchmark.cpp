// The retail journal (10801) as a user runs it on the large demo shop
// (1,000,000 POS sale lines): the runner fetches the whole period through
// the report-data service, then the report viewer shows it and writes its
// CSV export. Prints the seconds of each step (aim: 7.8 s in all, as
// measured on a quiet machine before).
//
// RETAIL_BENCH_SHOP=<file>: the demo account set to use; made there when
// the file does not exist yet, so later runs skip the generation. Without
// it the shop is made in a temporary folder and removed.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "QelRetailRpt/Application.h"
#include "QelRetailRpt/Registration.h"
#include "ado/Recordset.h"
#include "automation/ClassInfo.h"
#include "benchsupport/LargeDemoShop.h"
#include "benchsupport/Timing.h"
#include "host/AccountSet.h"
#include "host/HostMainObject.h"
#include "host/HostSession.h"
#include "host/RightsTable.h"
#include "hostui/HostWindows.h"
#include "lumo/Dictionary.h"
#include "sqldb/Database.h"
#include "tsql/Engine.h"
#include "ui/Session.h"

namespace {

// The console's listener as far as the viewer needs it: it is handed the
// report control's wrapper, and once the window is shown it gives the
// control the runner that already holds the journal's rows.
class JournalViewListener : public automation::Object {
public:
    explicit JournalViewListener(automation::ObjectPtr runner) : runner_(std::move(runner)) {}
    const automation::ClassInfo& classInfo() const override {
        static const automation::ClassInfo info =
            automation::ClassInfo::build<JournalViewListener>("RptEvent", [](auto& c) {
                c.method("AttachObject", &JournalViewListener::attachObject);
                c.method("AfterShow", &JournalViewListener::afterShow);
            });
        return info;
    }
    bool attachObject(const automation::ObjectPtr& wrapper) {
        wrapper_ = wrapper;
        return true;
    }
    bool afterShow() {
        automation::objectOf(wrapper_->get("Object")).call("ShowReport", automation::Variant(runner_));
        return true;
    }

private:
    automation::ObjectPtr runner_;
    automation::ObjectPtr wrapper_;
};

}  // namespace

int main() {
    tsql::installAsDefaultExecutor();
    hostui::registerPlatform();
    QelRetailRpt::registerClasses();
    const benchsupport::LargeDemoShop shop("RETAIL_BENCH_SHOP", "retail-journal");
    const std::string& file = shop.file();
    const std::filesystem::path csv =
        std::filesystem::temp_directory_path() / ("retail-journal-" + std::to_string(::getpid()) + ".csv");
    {
        host::ShopConnection connection;
        connection.connectString = "Provider=SQLite;Data Source=" + file;
        auto admin = host::RightsTable(*host::AccountSet::open("ConnectString={" + connection.connectString + "}"))
                         .findUser(16394);
        host::HostSession::begin(connection, *admin);

        ui::Session session("click cmdExport\nanswer \"" + csv.string() + "\"\nanswer OK\nclick cmdClose\n");
        auto runner =
            std::dynamic_pointer_cast<QelRetailRpt::Application>(automation::CreateObject("QelRetailRpt.Application"));
        runner->setRptID(10801);
        auto filter = lumo::Dictionary::create();
        filter->setItem("BDate", "2000-01-01 00:00:00");
        filter->setItem("EDate", "2099-12-31 23:59:59");
        runner->setFilter(filter);
        const double cpuBefore = benchsupport::cpuSeconds();
        const double run = benchsupport::seconds([&] { runner->getReportData(); });
        const long rows = runner->rs() ? runner->rs()->recordCount() : 0;
        std::printf("Retail journal over the whole period (aim: 7.8 s in all):\n");
        std::printf("  runner (service and recordset): %7.3f s, %ld rows%s\n", run, rows,
                    runner->result()->item("OK").toBool() ? "" : "  FAILED");
        const double shown = benchsupport::seconds([&] {
            // The viewer as the console opens it: through the host's main
            // object, the script exporting and closing it.
            automation::ObjectPtr listener = std::make_shared<JournalViewListener>(runner);
            host::HostMainObject().showForm("零售管理系统", "QelReportView.ReportView", automation::Variant("Report"),
                                            automation::Variant(false), automation::Variant("零售流水"),
                                            automation::Variant(true), automation::Variant(listener));
        });
        std::printf("  viewer and CSV export:          %7.3f s, %.1f MB\n", shown,
                    std::filesystem::exists(csv) ? std::filesystem::file_size(csv) / 1e6 : 0.0);
        std::printf("  in all:                         %7.3f s (processor time %.1f s)\n", run + shown,
                    benchsupport::cpuSeconds() - cpuBefore);
        host::HostSession::end();
    }
    std::filesystem::remove(csv);
    return 0;
}
