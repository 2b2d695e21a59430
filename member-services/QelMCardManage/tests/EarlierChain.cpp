/*
 * Fills a chain of databases with stored SQL dumps, so that tests start from data an earlier
 * version left. Head office comes first, then each branch: the schema is taken back, the dump
 * loaded, and the branch's stored place pointed at its current files.
 */
#include "EarlierChain.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "QelMCardManage/BranchInstallation.h"
#include "sqldb/PgConnection.h"
#include "testsupport/EarlierVersion.h"
#include "testsupport/SharingBranches.h"

namespace {

std::string fixtureText(const std::string& name) {
    std::ifstream in(std::filesystem::path(RETAIL_EARLIER_CHAIN) / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A file that cannot be opened also reads as empty, so both cases stop here instead of loading
    // nothing unnoticed.
    if (text.str().empty()) throw std::runtime_error("no fixture " + name);
    return text.str();
}

}  // namespace

void loadEarlierChain(testsupport::SharingBranches& chain) {
    testsupport::makeAsTheEarlierVersion(chain.headOffice());
    chain.headOffice().connection().exec(fixtureText("head-office.sql"));
    for (int b = 0; b < chain.count(); ++b) {
        testsupport::makeAsTheEarlierVersion(chain.branch(b));
        chain.branch(b).db().exec(fixtureText("branch" + testsupport::SharingBranches::branchNumber(b) + ".sql"));
        // The installation in the place the test's files are: the folder as
        // that version left it, not a copy of it elsewhere.
        chain.branch(b).run("update t_SystemProfile set FValue = '" +
                            QelMCardManage::BranchInstallation::placeOf(chain.connectString(b)) +
                            "' where FCategory = 'VIP' and FKey = 'BranchKeyPlace'");
    }
}

std::vector<std::string> earlierChainCards() {
    // O'NEIL is the plain card number; its quote must be doubled inside SQL text.
    return {"C001", "C002", "C003", "O'NEIL", "C009", "C010", "C012", "C013", "C017", "C051", "C052", "C060"};
}
