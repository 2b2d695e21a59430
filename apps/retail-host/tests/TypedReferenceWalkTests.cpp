// The walk of every box that takes a record by typing (TypedReferenceCatalogue.h),
// in the program, in this process, on one copy of the demo shop: a record's
// number or name typed and the box left, the box holds that record; a text
// that names none, the clerk is told naming the box, or the box holds and
// shows nothing; a name another record shares, the clerk is told it is
// shared. And the table itself: every box the windows bound to
// records has its row, and docs/typed-references.md is its rendering.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

#include "HostProgramTest.h"
#include "InProcessRun.h"
#include "TypedReferenceCatalogue.h"
#include "host/TypedReferences.h"

namespace {

namespace fs = std::filesystem;
using hosttest::TypedReference;

class TypedReferences : public hosttest::SharedShopHostTest {
protected:
    TypedReferences() : SharedShopHostTest("retail-host-references") {}
};

TEST_F(TypedReferences, EachBoxTakesTheRecordATextNamesOrRefusesItNamingTheBox) {
    for (const TypedReference& r : hosttest::typedReferences()) {
        if (!r.unwalked.empty()) continue;
        SCOPED_TRACE("run " + r.run + ": " + r.box);
        for (const std::string& sql : r.prepare) exec(sql);
        const std::string held = one(r.heldSql);
        ASSERT_NE(held, "<none>") << r.heldSql;
        // Typed as a clerk types: in the box, which has the focus.
        const std::string type = "focus " + r.box + "\nset " + r.box + " ";
        const std::string script = r.open + type + hosttest::scriptWord(r.named) + "\n" + r.leave + "expect " + r.held +
                                   " " + hosttest::scriptWord(held) + "\n" + type +
                                   hosttest::scriptWord(r.unknown.empty() ? "不存在的" + r.what : r.unknown) + "\n" +
                                   r.leave + r.refused + r.close;
        const int rc = runHere("run " + r.run, script);
        EXPECT_TRUE(rc == 0 && output.find("!!") == std::string::npos) << script << "\n" << output;
        if (r.namesake.empty()) continue;
        // A name another record shares names neither: refused as shared.
        exec(r.namesake);
        const std::string shared = r.open + type + hosttest::scriptWord(r.named) + "\n" + r.leave + r.shared + r.close;
        const int sharedRc = runHere("run " + r.run, shared);
        EXPECT_TRUE(sharedRc == 0 && output.find("!!") == std::string::npos) << shared << "\n" << output;
        exec(r.unshare);
    }
    // The windows walked bound their boxes as they opened: each has its row.
    const auto rows = hosttest::typedReferences();
    for (const auto& bound : host::boxesTakingRecords()) {
        const bool listed = std::any_of(rows.begin(), rows.end(), [&](const TypedReference& r) {
            return r.form == bound.form && r.box == bound.box;
        });
        EXPECT_TRUE(listed) << bound.form << "." << bound.box << " takes " << bound.what
                            << " by typing and has no row in TypedReferenceCatalogue.cpp";
    }
}

TEST(TypedReferenceTable, TheDocumentIsTheTableRendered) {
    const fs::path page = fs::path(RETAIL_TREE) / "docs" / "typed-references.md";
    const std::string rendered = hosttest::renderTypedReferences();
    if (std::getenv("RETAIL_WRITE_REFERENCE_TABLE")) std::ofstream(page, std::ios::binary) << rendered;
    EXPECT_EQ(hosttest::fileText(page), rendered) << "docs/typed-references.md is not TypedReferenceCatalogue.cpp's "
                                                     "table: run this test with RETAIL_WRITE_REFERENCE_TABLE=1 to "
                                                     "write it";
}

}  // namespace
