/*
 * Sets up a shop's database with the host's login around it, so that tests can open the card
 * desk's windows and read back what they wrote. Building a shop registers the classes, creates the
 * database and then logs in with the connect string that database gives. The login works through
 * state shared by the whole process, so one login is current at a time, and it is withdrawn before
 * the database goes. The query helpers ask the database directly, not through the windows.
 */
#include "DeskShop.h"

#include "MemberCardCodec/AmountScrambler.h"
#include "QelCardManage/Registration.h"
#include "QelMCBaseData/Registration.h"
#include "QelMCardManage/HeadOfficeLink.h"
#include "QelMCardManage/Registration.h"
#include "QelMMCBaseData/Registration.h"
#include "ZarGLNameListLib2/Registration.h"
#include "ZarGlobal/Registration.h"
#include "ZarNLLib2/Registration.h"
#include "ZarVBF/Registration.h"
#include "host/PropertyBag.h"
#include "host/ProxyGlobal.h"
#include "host/ShareProps.h"
#include "hostui/HostWindows.h"
#include "testsupport/HostLogin.h"
#include "testsupport/PgCluster.h"
#include "testsupport/ServerDatabase.h"

namespace {

std::string text(const sqldb::Value& v) { return v.isNull() ? std::string("<null>") : v.toText(); }

}  // namespace

void registerDeskClasses() {
    // The static's initialiser runs at the first call and later calls skip it, so each shop can
    // call this freely. Should a registration throw, the next call starts again from the first
    // one.
    static const bool done = [] {
        hostui::registerPlatform();
        ZarGlobal::registerClasses();
        ZarVBF::registerClasses();
        ZarNLLib2::registerClasses();
        ZarGLNameListLib2::registerClasses();
        QelMCardManage::registerClasses();
        QelMMCBaseData::registerClasses();
        QelMCBaseData::registerClasses();
        QelCardManage::registerClasses();
        return true;
    }();
    (void)done;
}

std::string deskRows() {
    // Adds the SQL quotes itself, so its result is joined into the row bare. C400 is the one card
    // that does without it: its FResidualAmt is the plain text '0'. The script ends its last
    // statement, so a test can append more SQL to it.
    auto amt = [](const char* a) { return std::string("'") + MemberCardCodec::EncryptAmount(a) + "'"; };
    return "insert into T_Pos_VipType (FTypeId, type_name, FSavingFlag, FAccFlag) values ('01', '储值卡', '1', '1'), "
           "('02', '积分卡', '0', '1');\n"
           "insert into T_Pos_VipRecord (FCardId, FCardFlowno, FCardType, FVipName, FCardStatus, FDeleted, "
           "FResidualAmt, "
           "FAccNum, FDecNum, mobile, password, FVipStartDate, FVipEndDate, FOperDate) values "
           "('C100', 'F100', '01', '张三', '0', 0, " +
           amt("50") +
           ", 100, 10, '13900000001', '123456', '2023-01-01', "
           "'2024-12-31', '2023-01-01'),"
           "('C200', 'F200', '01', '李四', '1', 0, " +
           amt("20") +
           ", 0, 0, '13900000002', null, '2022-01-01', "
           "'2023-12-31', '2022-01-01'),"
           "('C300', 'F300', '01', '王五', '2', 0, " +
           amt("30") +
           ", 40, 0, '13900000003', null, '2023-01-01', "
           "'2024-12-31', '2023-01-01'),"
           "('C400', 'F400', '01', '赵六', '3', 0, '0', 0, 0, '13900000004', null, '2023-01-01', '2024-12-31', "
           "'2023-01-01'),"
           "('C500', 'F500', '01', null, '9', 0, " +
           amt("0") +
           ", 0, 0, null, null, null, null, null),"
           "('C600', 'F600', '02', null, '9', 0, " +
           amt("0") +
           ", 0, 0, null, null, null, null, null),"
           "('C700', 'F700', '02', '孙七', '0', 0, " +
           amt("0") +
           ", 5, 0, '13900000007', null, '2023-01-01', "
           "'2024-12-31', '2023-01-01'),"
           "('C701', 'F701', '02', '孙七', '0', 0, " +
           amt("0") +
           ", 5, 0, '13900000007', null, '2023-01-01', "
           "'2024-12-31', '2023-01-01'),"
           "('C800', 'F800', '02', '周八', '0', 1, " +
           amt("0") +
           ", 0, 0, '13900000008', null, '2023-01-01', "
           "'2024-12-31', '2023-01-01');\n";
}

// The account set's connect string stands in braces because it can hold semicolons of its own,
// such as a ";Mode=Read" added by a test; without them its parts would run into the login's
// properties.
DeskLogin::DeskLogin(const std::string& connectString, int userId, const std::string& userName)
    : login_("ConnectString={" + connectString +
             "};DBMS Name=Microsoft SQL Server;DBMS Version=8;LANGUAGE=chs;AcctType=SP;SubID=1;UserID=" +
             std::to_string(userId) + ";UserName=" + userName + ";MachineName=DESK-07;IP=10.1.2.7"),
      source_(std::make_shared<ZarGlobal::CDataSource>()) {
    source_->setDsn(login_);
    testsupport::logInAsTheHost(login_, source_);
    QelMCardManage::ForgetHeadOfficeConnectString();
}

// Clears the shared login state and does not put an earlier one back: when a second DeskLogin made
// inside a DeskShop ends, the shop's own login is no longer published either.
DeskLogin::~DeskLogin() {
    QelMCardManage::ForgetHeadOfficeConnectString();
    host::PropertyBag::withdraw();
    host::ShareProps::clearCurrent();
    host::ProxyGlobal::instance()->setMonitor(nullptr);
}

// The comma operator registers the classes before the fixture is created. shop_ must stay declared
// ahead of login_, which reads its connect string and is destroyed first.
DeskShop::DeskShop(std::string_view rows, testsupport::ShopRole role, std::string_view headOfficeRows,
                   testsupport::PgCluster* headOfficeServer)
    : shop_((registerDeskClasses(), testsupport::ShopFixture::create(role, rows, headOfficeRows, headOfficeServer))),
      login_(shop_.shopConnectString()) {}

// The query must return at least one row, since neither the result set nor its row count is
// checked here.
std::string DeskShop::value(const std::string& sql) { return text(shop_.shop().run(sql).firstResultSet()->at(0, 0)); }

std::string DeskShop::headOfficeValue(const std::string& sql) {
    return text(shop_.runOnHeadOffice(sql).firstResultSet()->at(0, 0));
}

void DeskShop::run(const std::string& sql) { shop_.shop().run(sql); }

std::string DeskShop::column(const std::string& sql) {
    auto result = shop_.shop().run(sql);
    const auto* rows = result.firstResultSet();
    std::string joined;
    // A statement without a result set gives "", as does one without rows; rows 1, Null and 2 give
    // "1<null>2".
    for (size_t i = 0; rows && i < rows->rowCount(); ++i) joined += text(rows->at(i, 0));
    return joined;
}

void DeskShop::raw(const std::string& sql) { shop_.shop().db().exec(sql); }

// Same order as in DeskShop: classes, database, login, with set_ declared first for the same
// reason.
ServerDeskShop::ServerDeskShop(testsupport::PgCluster& server, std::string_view rows)
    : set_((registerDeskClasses(),
            std::make_unique<testsupport::ServerDatabase>(testsupport::ServerDatabase::accountSet(server, rows)))),
      login_(set_->connectString()) {}

std::string ServerDeskShop::value(const std::string& sql) { return set_->text(sql); }

sqldb::PgConnection& ServerDeskShop::otherConnection() { return set_->connection(); }
