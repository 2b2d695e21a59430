#include "LookupShop.h"

#include "FakePopup.h"
#include "automation/Registry.h"
#include "host/AccountSet.h"
#include "host/HostServices.h"
#include "host/LoginProperties.h"
#include "host/ShareProps.h"
#include "hostui/HostWindows.h"

namespace lookuptest {

// The delete empties t_Account first, so the fixed ids 1 to 11 cannot collide with rows already
// there. FParentID builds the trees: account 7 (1122.01.01) lies under 6, which lies under 5;
// FDetail is 1 on rows without children. The t_ICItem rows share their FItemID with the leaf rows
// of t_Item. Units 3 and 4 have the numbers 04 and 03, so order by number differs from order by
// id. Names such as O'Neil 50%_ (quote doubled for SQL) and the model [x] hold characters that are
// special in SQL strings or Like patterns.
const char* const kLedgerRows = R"(
delete from t_Account;
insert into t_Account (FAccountID, FNumber, FName, FFullName, FHelperCode, FParentID, FDetail, FIsBank, FIsCash) values (1, '1001', '库存现金', '库存现金', 'KCXJ', 0, 1, 0, 1);
insert into t_Account (FAccountID, FNumber, FName, FFullName, FHelperCode, FParentID, FDetail, FIsBank, FIsCash) values (2, '1002', '银行存款', '银行存款', 'YHCK', 0, 0, 1, 0);
insert into t_Account (FAccountID, FNumber, FName, FFullName, FHelperCode, FParentID, FDetail, FIsBank, FIsCash) values (3, '1002.01', '工商银行', '银行存款-工商银行', 'GSYH', 2, 1, 1, 0);
insert into t_Account (FAccountID, FNumber, FName, FFullName, FHelperCode, FParentID, FDetail, FIsBank, FIsCash) values (4, '1002.02', '建设银行', '银行存款-建设银行', 'JSYH', 2, 1, 1, 0);
insert into t_Account (FAccountID, FNumber, FName, FFullName, FHelperCode, FParentID, FDetail) values (5, '1122', '应收账款', '应收账款', 'YSZK', 0, 0);
insert into t_Account (FAccountID, FNumber, FName, FFullName, FHelperCode, FParentID, FDetail) values (6, '1122.01', '会员卡应收', '应收账款-会员卡应收', 'HYKYS', 5, 0);
insert into t_Account (FAccountID, FNumber, FName, FFullName, FHelperCode, FParentID, FDetail) values (7, '1122.01.01', '储值卡应收', '应收账款-会员卡应收-储值卡应收', 'CZKYS', 6, 1);
insert into t_Account (FAccountID, FNumber, FName, FFullName, FHelperCode, FParentID, FDetail) values (8, '1122.01.02', '积分卡应收', '应收账款-会员卡应收-积分卡应收', 'JFKYS', 6, 1);
insert into t_Account (FAccountID, FNumber, FName, FFullName, FHelperCode, FParentID, FDetail) values (9, '1122.02', '门店应收', '应收账款-门店应收', 'MDYS', 5, 1);
insert into t_Account (FAccountID, FNumber, FName, FFullName, FHelperCode, FParentID, FDetail) values (10, '6001', '主营业务收入', '主营业务收入', 'ZYYWSR', 0, 1);
insert into t_Account (FAccountID, FNumber, FName, FFullName, FHelperCode, FParentID, FDetail) values (11, '6601', 'O''Neil 50%_费用', 'O''Neil 50%_费用', 'ONEIL', 0, 1);
insert into t_Item (FItemID, FItemClassID, FNumber, FName, FParentID, FLevel, FDetail) values (1, 4, '01', '水果', 0, 1, 0);
insert into t_Item (FItemID, FItemClassID, FNumber, FName, FParentID, FLevel, FDetail) values (2, 4, '02', '饮料', 0, 1, 0);
insert into t_Item (FItemID, FItemClassID, FNumber, FName, FParentID, FLevel, FDetail) values (11, 4, '01.001', '苹果', 1, 2, 1);
insert into t_Item (FItemID, FItemClassID, FNumber, FName, FParentID, FLevel, FDetail) values (12, 4, '01.002', '香蕉', 1, 2, 1);
insert into t_Item (FItemID, FItemClassID, FNumber, FName, FParentID, FLevel, FDetail) values (21, 4, '02.001', '可乐', 2, 2, 1);
insert into t_Item (FItemID, FItemClassID, FNumber, FName, FParentID, FLevel, FDetail) values (22, 4, '02.002', 'O''Neil 50%_汽水', 2, 2, 1);
insert into t_ICItem (FItemID, FNumber, FName, FModel, FHelpCode, FCustom1, FUnitGroupID, FUnitID, FSalePrice) values (11, '01.001', '苹果', 'A1型', 'PG', '红富士', 1, 1, 8.5);
insert into t_ICItem (FItemID, FNumber, FName, FModel, FHelpCode, FUnitGroupID, FUnitID, FSalePrice) values (12, '01.002', '香蕉', 'B2', 'XJ', 1, 1, 0.5);
insert into t_ICItem (FItemID, FNumber, FName, FModel, FHelpCode, FUnitGroupID, FUnitID, FSalePrice) values (21, '02.001', '可乐', '330ml', 'KL', 1, 1, 3);
insert into t_ICItem (FItemID, FNumber, FName, FModel, FHelpCode, FUnitGroupID, FUnitID, FSalePrice) values (22, '02.002', 'O''Neil 50%_汽水', '[x]', 'QS', 1, 1, 4);
insert into t_ItemPrice (FItemID, FUnitID, FBarCode, FSalePrice) values (11, 1, '6901', 8.5);
insert into t_SubMessage (FInterID, FTypeID, FID, FName, FParentID, FDetail, FFixed) values (3601, 36, '01', '经营费用', 0, 0, 0);
insert into t_SubMessage (FInterID, FTypeID, FID, FName, FParentID, FDetail, FFixed) values (3602, 36, '01.01', '房租', 3601, 1, 0);
insert into t_SubMessage (FInterID, FTypeID, FID, FName, FParentID, FDetail, FFixed) values (3603, 36, '01.02', '物业费', 3601, 1, 1);
insert into t_SubMessage (FInterID, FTypeID, FID, FName, FParentID, FDetail, FFixed) values (3604, 36, '02', '人工费用', 0, 0, 0);
insert into t_SubMessage (FInterID, FTypeID, FID, FName, FParentID, FDetail, FFixed) values (3605, 36, '02.01', '工资', 3604, 1, 0);
insert into t_UnitGroup (FUnitGroupID, FNumber, FName) values (1, '01', '计件');
insert into t_UnitGroup (FUnitGroupID, FNumber, FName) values (2, '02', '重量');
insert into t_MeasureUnit (FMeasureUnitID, FItemID, FUnitGroupID, FNumber, FName, FCoefficient, FStandard) values (1, 1, 1, '01', '个', 1, 1);
insert into t_MeasureUnit (FMeasureUnitID, FItemID, FUnitGroupID, FNumber, FName, FCoefficient, FStandard) values (2, 2, 1, '02', '箱', 12, 0);
insert into t_MeasureUnit (FMeasureUnitID, FItemID, FUnitGroupID, FNumber, FName, FCoefficient, FStandard) values (3, 3, 2, '04', 'KG', 1, 1);
insert into t_MeasureUnit (FMeasureUnitID, FItemID, FUnitGroupID, FNumber, FName, FCoefficient, FStandard) values (4, 4, 2, '03', '克kg', 0.001, 0);
insert into t_VoucherExp (FID, FNumber, FExplanation) values (1, '01', '提取现金');
insert into t_VoucherExp (FID, FNumber, FExplanation) values (2, '02', '收到货款');
insert into t_Settle (FItemID, FNumber, FName) values (1, '01', '现金');
insert into t_Settle (FItemID, FNumber, FName) values (2, '02', '银行转账');
insert into t_Tpl_Brand (FItemID, FNumber, FName) values (1, 'B101', '优选');
insert into t_Tpl_Brand (FItemID, FNumber, FName) values (2, 'B102', '金牌');
insert into t_Tpl_Brand (FItemID, FNumber, FName) values (3, 'C201', 'O''Neil 50%_牌');
)";

namespace {

class RecordingLogger : public automation::Object {
public:
    void logError(const automation::Variant& error, const automation::Variant& place) {
        // The arguments arrive as error text, then place, and are turned round: "13 Src Text"
        // logged at "Form" becomes "Form|13 Src Text".
        LookupShop::logged().push_back(place.toString() + "|" + error.toString());
    }
    const automation::ClassInfo& classInfo() const override {
        static const automation::ClassInfo info = automation::ClassInfo::build<RecordingLogger>(
            "Logger", [](auto& c) { c.method("LogError", &RecordingLogger::logError); });
        return info;
    }
};

// Answers GetLogger, the one call logFailure makes on the log manager, with a new logger each
// time.
class RecordingLogManager : public automation::Object {
public:
    automation::ObjectPtr getLogger() { return std::make_shared<RecordingLogger>(); }
    const automation::ClassInfo& classInfo() const override {
        static const automation::ClassInfo info = automation::ClassInfo::build<RecordingLogManager>(
            "LogManager", [](auto& c) { c.method("GetLogger", &RecordingLogManager::getLogger); });
        return info;
    }
};

}  // namespace

// One list for the whole process, created on first use; constructing a LookupShop empties it.
std::vector<std::string>& LookupShop::logged() {
    static std::vector<std::string> lines;
    return lines;
}

LookupShop::LookupShop(std::string_view rows) : database_(testsupport::TestDatabase::accountSet(rows)) {
    // The platform is registered only once per process, by the first shop; the bool exists just to
    // run the lambda a single time.
    static bool registered = [] {
        hostui::registerPlatform();
        return true;
    }();
    (void)registered;
    host::registerHostServices();  // again: a test may have taken one away
    // Repeated for each shop, so a test that replaced one of these ids does not affect the next.
    fakepopup::registerFakes();
    // logFailure creates its log manager under this id, so what it logs during a test reaches the
    // recorder.
    automation::Registry::instance().addClass<RecordingLogManager>("ZarLog4Vb.LogManager");
    // Lines logged under an earlier shop must not count in this test's checks.
    logged().clear();
    // The shop's own connection is closed before the path is published; later users open the file
    // themselves through the connect string.
    database_.close();
    host::LoginProperties p;
    p.set(host::LoginProperties::ConnectString, "Provider=SQLite;Data Source=" + database_.path().string());
    p.set(host::LoginProperties::UserID, "16394");
    p.set(host::LoginProperties::UserName, "administrator");
    // Done last, when the database and the registrations are ready: from here on the current
    // account set is this database.
    host::ShareProps::setCurrent(host::ShareProps::PropsString, p.toString());
}

// The properties are shared, not owned by the shop; left in place, they would still point later
// code at this shop's database.
LookupShop::~LookupShop() { host::ShareProps::clearCurrent(); }

// Opens the current account set instead of using database_, so the SQL takes the same route as the
// host's own and needs the published properties.
void LookupShop::run(const std::string& tsql) { host::runSql(*host::AccountSet::openCurrent(), tsql); }

BoxForm::BoxForm() : Form("frmBoxes") {}

automation::Variant boxOf(ui::Control& control) {
    // The Variant shares ownership and so keeps the control alive; the control must already be
    // held by a shared_ptr.
    return automation::Variant(automation::ObjectPtr(control.shared_from_this()));
}

}  // namespace lookuptest
