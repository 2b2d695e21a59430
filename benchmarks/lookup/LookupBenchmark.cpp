// A keystroke in the card desk's card box on the large demo shop (100,000
// member cards): the general-ledger name list with the card desk's filter,
// HotTrace on, the popup name list drawing its rows. For a text nearly every
// card holds ("8800", then "88001") and a selective one ("1234", then
// "12345"), the first keystroke (a new list: the member tier's query) and
// the following one (the list narrowed from the cards already fetched), each
// beside the plain SQLite query of the same condition, with the ratio.
//
// LOOKUP_BENCH_SHOP=<file>: the demo account set to use; made there when the
// file does not exist yet. LOOKUP_BENCH_ROUNDS: readings per figure (5).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "MemberCardCodec/AmountScrambler.h"
#include "QelMMCBaseData/Registration.h"
#include "QelSubClassLib/Registration.h"
#include "ZarGLNameListLib2/GLNameList.h"
#include "ZarGLNameListLib2/Registration.h"
#include "ZarGlobal/Registration.h"
#include "ZarNLLib2/Registration.h"
#include "ZarVBF/Registration.h"
#include "ado/Connection.h"
#include "automation/Registry.h"
#include "benchsupport/LargeDemoShop.h"
#include "benchsupport/Timing.h"
#include "host/DataSourceGlobal.h"
#include "host/PropertyBag.h"
#include "host/ProxyGlobal.h"
#include "host/ShareProps.h"
#include "hostui/HostWindows.h"
#include "schema/DatabaseCreator.h"
#include "schema/DemoShop.h"
#include "sqldb/Database.h"
#include "sqldb/DateTime.h"
#include "sqldb/Executor.h"
#include "tsql/Engine.h"
#include "ui/Form.h"
#include "ui/MessageHook.h"
#include "ui/PopupWindow.h"
#include "ui/Session.h"
#include "ui/TextBox.h"

namespace {

using benchsupport::median;
using benchsupport::seconds;

using automation::Variant;

constexpr const char* kCardDeskFilter = "(FCardStatus<>'9' and FCardStatus<>'3' and FDeleted=0)";
constexpr int32_t kMemberCards = 50;
constexpr int32_t kNlMemberCard = 18;

class CardBox : public ui::Form {
public:
    CardBox() : Form("frmCardDesk") {}
    ui::TextBox& txt = add<ui::TextBox>("txtCard");
};

// The card box with a new name list (an empty query cache), holding `text`.
struct Lookup {
    explicit Lookup(const std::string& text) {
        form->show();
        list->setLookUpClassID(kMemberCards);
        list->setFilter(kCardDeskFilter);
        list->setHotTrace(true);
        Variant box(automation::ObjectPtr(form->txt.shared_from_this()));
        list->attach(box, kNlMemberCard);
        form->txt.setFocus();
        form->txt.setText(text);
        form->txt.setSelStart(static_cast<int>(text.size()));
    }
    ~Lookup() {
        list->detach();
        form->unload();
    }
    // Types one character: the box takes it, then the list follows it.
    double type(char c) {
        return seconds([&] { form->txt.dispatchMessage({form->txt.hWnd(), ui::wm::Char, c, 0}); });
    }
    std::shared_ptr<CardBox> form = std::make_shared<CardBox>();
    std::shared_ptr<ZarGLNameListLib2::GLNameList> list = std::make_shared<ZarGLNameListLib2::GLNameList>();
};

// The rows of the list now shown (0 when none is).
long shownRows() {
    auto popups = ui::PopupWindow::shownPopups();
    return popups.empty() ? 0 : popups.back()->view().totalRows;
}

long plainCount(sqldb::Database& db, const std::string& text) {
    // The member tier's card list for lookups, in SQLite's own words.
    auto r = db.execute(
        "select * from (select c.FCardId as FItemID, c.FCardId as FNumber, FCardFlowno as FName, c.FCardId, "
        "c.FCardFlowno, c.FCardType, c.FVipName, t.FSavingFlag, t.FAccFlag, c.FCardStatus, c.FDeleted "
        "from T_Pos_VipRecord c left join t_emp e on c.forderid = e.FItemID join T_Pos_VipType t on "
        "c.FCardType = t.FTypeId left join t_user u on u.FUserId = c.FUserID) VW where (FCardId like '%" +
        text + "%' and (FCardStatus<>'9' and FCardStatus<>'3' and FDeleted=0)) order by FNumber");
    return static_cast<long>(r.firstResultSet()->rowCount());
}

}  // namespace

int main() {
    tsql::installAsDefaultExecutor();
    hostui::registerPlatform();
    benchsupport::LargeDemoShop shop("LOOKUP_BENCH_SHOP", "lookup");
    const std::string file = shop.file();
    const long rounds =
        std::max(1L, std::atol(std::getenv("LOOKUP_BENCH_ROUNDS") ? std::getenv("LOOKUP_BENCH_ROUNDS") : "5"));

    ZarGlobal::registerClasses();
    ZarVBF::registerClasses();
    QelMMCBaseData::registerClasses();
    ZarNLLib2::registerClasses();
    ZarGLNameListLib2::registerClasses();
    const std::string login = shop.login();
    shop.signIn();
    ui::Session session;
    sqldb::Database plain(file);
    plain.setExecutor(std::make_shared<sqldb::PassThroughExecutor>());

    struct Text {
        const char* what;
        std::string before;  // in the box before the first keystroke
        char first, following;
    };
    const Text texts[] = {
        {"unselective", "880", '0', '1'},  // "8800": every card; "88001": a tenth
        {"selective", "123", '4', '5'},    // "1234": a few dozen; "12345": a handful
    };
    std::printf("Card desk lookup, %ld readings each (median), HotTrace, list drawn:\n", rounds);
    for (const auto& t : texts) {
        std::vector<double> first, following, plainFirst, plainFollowing;
        long rowsFirst = 0, rowsFollowing = 0, plainRowsFirst = 0, plainRowsFollowing = 0;
        const std::string firstText = t.before + t.first, followingText = firstText + t.following;
        for (long r = 0; r < rounds; ++r) {
            Lookup l(t.before);
            first.push_back(l.type(t.first));
            rowsFirst = shownRows();
            following.push_back(l.type(t.following));
            rowsFollowing = shownRows();
            plainFirst.push_back(seconds([&] { plainRowsFirst = plainCount(plain, firstText); }));
            plainFollowing.push_back(seconds([&] { plainRowsFollowing = plainCount(plain, followingText); }));
        }
        auto line = [](const char* which, const std::string& text, double took, long rows, double sqlite,
                       long sqliteRows) {
            std::printf("  %-9s \"%s\": %8.2f ms, %6ld rows; plain SQLite %8.2f ms, %6ld rows; ratio %5.2f%s\n", which,
                        text.c_str(), took * 1e3, rows, sqlite * 1e3, sqliteRows, took / sqlite,
                        rows == sqliteRows ? "" : "  ROW COUNTS DIFFER");
        };
        std::printf(" %s text:\n", t.what);
        line("first", firstText, median(first), rowsFirst, median(plainFirst), plainRowsFirst);
        line("following", followingText, median(following), rowsFollowing, median(plainFollowing), plainRowsFollowing);
    }
    return 0;
}
