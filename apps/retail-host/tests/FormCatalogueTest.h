#pragma once
// A windows test that opens every form of the program: each visit of
// FormCatalogue.h played on a fresh copy of the demo shop, the test
// watching the forms as they come up (beforeEachStep, the forms' change
// listeners).
#include <filesystem>
#include <functional>

#include "FormCatalogue.h"
#include "WindowsHostTest.h"
#include "sqldb/Database.h"
#include "ui/Script.h"

namespace hosttest {

class FormCatalogueTest : public WindowsHostTest {
protected:
    using WindowsHostTest::WindowsHostTest;

    // `beforeVisit` runs as each visit starts.
    void visitEveryForm(const std::function<void()>& beforeVisit) {
        for (const auto& visit : formCatalogue()) {
            beforeVisit();
            const fs::path visitShop = dir.path() / "visit";
            fs::remove_all(visitShop);
            fs::copy(shop, visitShop, fs::copy_options::recursive);
            for (const auto& sql : visit.prepare)
                sqldb::Database((visitShop / "data" / "retail.db").string()).exec(sql);
            for (const auto& step : visit.steps) then([step] { ui::ScriptInterpreter().run(step); });
            if (visit.open) openInWindows(visit.open);
            else EXPECT_EQ(runInWindows(visit.start, visitShop), 0) << visit.start << "\n" << output;
            EXPECT_TRUE(steps.empty()) << visit.start << ": " << steps.size() << " steps were not played";
            steps.clear();
        }
    }
};

}  // namespace hosttest
