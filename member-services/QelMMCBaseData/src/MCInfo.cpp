#include "MCInfo.h"

#include <cstdint>
#include <string_view>

#include "MemberCardCodec/AmountScrambler.h"
#include "QelMCardManage/AppProperties.h"
#include "QelMCardManage/CardStatus.h"
#include "QelMCardManage/CommandBuilder.h"
#include "QelMCardManage/HeadOfficeQueue.h"
#include "QelMCardManage/Hundredths.h"
#include "QelMCardManage/OperationId.h"
#include "QelMCardManage/SqlText.h"
#include "RecordValues.h"
#include "ado/Connection.h"
#include "ado/Constants.h"
#include "automation/ClassInfo.h"
#include "host/RecordAsRead.h"
#include "lumo/Dictionary.h"
#include "vb/Constants.h"
#include "vb/Format.h"
#include "vb/Strings.h"

namespace QelMMCBaseData {

namespace {

using QelMCardManage::CommandBuilder;
constexpr const char* kMCInfoSource = "QelMMCBaseData.MCInfo";

struct Column {
    const char* name;
    int32_t type;
    int32_t size;
};

constexpr Column kCardColumns[] = {
    {"FCardId", ado::adVarChar, 20},  {"FCardFlowno", ado::adVarChar, 20}, {"FCardType", ado::adChar, 2},
    {"FVipName", ado::adVarChar, 20}, {"FVipStartDate", ado::adDate, 0},   {"FVipEndDate", ado::adDate, 0},
    {"FCardStatus", ado::adChar, 1},  {"forderid", ado::adInteger, 0},     {"FUseNum", ado::adInteger, 0},
    {"FVipTax", ado::adDouble, 0},    {"FAccNum", ado::adDouble, 0},       {"FOperDate", ado::adDate, 0},
    {"password", ado::adVarChar, 20}, {"FVipSex", ado::adChar, 2},         {"birthday", ado::adDate, 0},
    {"marriage", ado::adVarChar, 20}, {"mobile", ado::adVarChar, 20},      {"FVipTel", ado::adVarChar, 20},
    {"company", ado::adVarChar, 40},  {"FVipEmail", ado::adVarChar, 30},   {"FSocialId", ado::adVarChar, 18},
    {"FVipAdd", ado::adVarChar, 40},  {"FVipZip", ado::adChar, 10},        {"FSalaryLevel", ado::adVarChar, 20},
    {"degree", ado::adInteger, 0},    {"favor", ado::adVarChar, 50},       {"memo", ado::adVarChar, 50},
    {"fuserid", ado::adInteger, 0},   {"FCustID", ado::adInteger, 0},      {"FResidualAmt", ado::adVarChar, 20},
    {"FModifyDate", ado::adDate, 0},  {"nation", ado::adInteger, 0},       {"Fbranchid", ado::adInteger, 0},
};

constexpr Column kTopUpColumns[] = {
    {"Fbranchid", ado::adInteger, 0},     {"FBranchno", ado::adChar, 6},      {"FCardId", ado::adVarChar, 20},
    {"other1", ado::adVarChar, 40},       {"FPlusAmt", ado::adDouble, 0},     {"fuserid", ado::adInteger, 0},
    {"FOperDate", ado::adDate, 0},        {"FResidualAmt", ado::adDouble, 0}, {"FPlusRealAmt", ado::adDouble, 0},
    {"FOperationID", ado::adVarChar, 40},
};

constexpr Column kPointColumns[] = {
    {"Fbranchid", ado::adInteger, 0}, {"FBranchno", ado::adChar, 6}, {"FCardId", ado::adVarChar, 20},
    {"flag", ado::adChar, 1},         {"FVipNum", ado::adDouble, 0}, {"fuserid", ado::adInteger, 0},
    {"FOperDate", ado::adDate, 0},    {"memo", ado::adVarChar, 20},  {"FOperationID", ado::adVarChar, 40},
};

constexpr Column kTotalColumns[] = {
    {"FCardId", ado::adVarChar, 20},     {"Fbranchid", ado::adInteger, 0}, {"FBranchno", ado::adChar, 6},
    {"FVipCurAccNum", ado::adDouble, 0}, {"FVipAccNum", ado::adDouble, 0},
};

// The member's data a branch sharing cards changes on a card (the card
// editor's), which head office keeps: a change of them goes to head office.
// The figures, the status, the type and the dates of validity change only
// through the card operations, which head office decides; the customer and
// the user are the shop's own records. Each with the card editor's caption,
// and, for a column that holds another record's id, how head office names
// that record (a clerk reads a salesman's name, not his number).
enum class Kind { Text, Number, Date };
struct MemberColumn {
    const char* name;
    Kind kind;
    const char* caption;
    const char* named = nullptr;  // "select FName from ... where id = " the value
};
constexpr const char* kSubMessage = "select FName from t_SubMessage where FInterID = ";
constexpr MemberColumn kMemberColumns[] = {
    {"FVipName", Kind::Text, "姓名"},
    {"forderid", Kind::Number, "业务员", "select FName from t_Emp where FItemID = "},
    {"FVipTax", Kind::Number, "会费"},
    {"FOperDate", Kind::Date, "入会日期"},
    {"FVipSex", Kind::Text, "性别"},
    {"birthday", Kind::Date, "出生日期"},
    {"marriage", Kind::Text, "婚姻状况"},
    {"mobile", Kind::Text, "手机"},
    {"FVipTel", Kind::Text, "固定电话"},
    {"company", Kind::Text, "工作单位"},
    {"FVipEmail", Kind::Text, "电子邮件"},
    {"FSocialId", Kind::Text, "证件号"},
    {"FVipAdd", Kind::Text, "联系地址"},
    {"FVipZip", Kind::Text, "邮政编码"},
    {"FSalaryLevel", Kind::Text, "收入范围", kSubMessage},
    {"degree", Kind::Number, "文化程度", kSubMessage},
    {"favor", Kind::Text, "爱好"},
    {"memo", Kind::Text, "备注"},
    {"nation", Kind::Number, "民族", kSubMessage},
};

// A value as head office's statement writes it.
std::string literalOf(const automation::Variant& value, Kind kind) {
    using QelMCardManage::SqlString;
    if (value.isEmptyOrNull() && kind != Kind::Text) return "null";
    switch (kind) {
        case Kind::Number: return QelMCardManage::SqlNumber(numberValue(value));
        case Kind::Date: {
            if (value.isDate()) return SqlString(vb::Format(value, "yyyy-mm-dd hh:nn:ss"));
            const std::string text = vb::Trim(value.textOrEmpty());
            if (text.empty()) return "null";
            return SqlString(text.size() == 10 ? text + " 00:00:00" : text);
        }
        case Kind::Text: break;
    }
    return SqlString(vb::Trim(value.textOrEmpty()));
}

// Whether the column holds the value `literal` writes (a literal of
// literalOf, a text without blanks around it), in a condition of head
// office's statement.
std::string holds(const MemberColumn& column, const std::string& literal) {
    const std::string name = column.name;
    if (literal == "null") return name + " is null";
    switch (column.kind) {
        // Compared as the editor reads and writes it, without blanks around.
        case Kind::Text: return "ltrim(rtrim(isnull(" + name + ", '')))=" + literal;
        case Kind::Date: return name + "=convert(datetime, " + literal + ", 120)";
        case Kind::Number: break;
    }
    return name + "=" + literal;
}

// A value of the column as a clerk reads it, as text: a date to the second,
// another record by its name where head office holds it.
std::string shown(const MemberColumn& column, const std::string& value) {
    if (column.named) return "isnull((" + std::string(column.named) + value + "), convert(varchar(40), " + value + "))";
    if (column.kind == Kind::Date) return "convert(varchar(19), " + value + ", 120)";
    if (column.kind == Kind::Number) return "convert(varchar(40), " + value + ")";
    return value;
}

// What head office runs for a change of a card's member data at a branch
// sharing cards: the columns the clerk changed from what the window read
// (every member column the record holds where it carries no record as
// read), so that a change another branch made meanwhile to another column
// stays. A column is written only where head office still holds what the
// window read (or the value written already): where head office's moved on
// since (its own editor, another branch) head office's stays, and both
// values are kept in T_Pos_MemberDataConflict under the change's
// operation, for the branch's `sync` to name and a clerk to decide. "" when
// none changed.
std::string headOfficeChange(const lumo::Dictionary& record, const std::string& operationId) {
    using QelMCardManage::SqlString;
    const auto asRead = host::recordAsReadOf(record);
    std::string writes;
    for (const auto& column : kMemberColumns) {
        if (!record.lookup(column.name)) continue;
        const std::string written = literalOf(record.item(column.name).value(), column.kind);
        if (!asRead || !asRead->lookup(column.name)) {
            writes += "update T_Pos_VipRecord set " + std::string(column.name) + "=" + written +
                      " where FCardId=@mdCard\r\nset @mdWritten=@mdWritten+@@rowcount\r\n";
            continue;
        }
        const std::string read = literalOf(asRead->item(column.name).value(), column.kind);
        if (read == written) continue;
        writes += "update T_Pos_VipRecord set " + std::string(column.name) + "=" + written +
                  " where FCardId=@mdCard and (" + holds(column, read) + " or " + holds(column, written) +
                  ")\r\nset @mdRows=@@rowcount\r\nset @mdWritten=@mdWritten+@mdRows\r\n"
                  "if @mdRows=0 insert into T_Pos_MemberDataConflict (FOperationID, FCardId, FField, FCaption, "
                  "FBranchValue, FHeadOfficeValue, FBranchNo, FDate) select " +
                  SqlString(operationId) + ", FCardId, " + SqlString(column.name) + ", " + SqlString(column.caption) +
                  ", " + (written == "null" ? "null" : shown(column, written)) + ", " + shown(column, column.name) +
                  ", " + SqlString(QelMCardManage::GetBranchNum()) +
                  ", getdate() from T_Pos_VipRecord where FCardId=@mdCard\r\n";
    }
    if (writes.empty()) return {};
    if (record.lookup("FModifyDate"))
        writes += "if @mdWritten>0 update T_Pos_VipRecord set FModifyDate=" +
                  literalOf(record.item("FModifyDate").value(), Kind::Date) + " where FCardId=@mdCard\r\n";
    // The member's data are the member's: where another branch changed the
    // card for a new one meanwhile (the change moved them to the new card),
    // they go to the card in use, as a kept top-up does. A card head office
    // disabled in its card list meanwhile takes no change, as no editor
    // opens it: head office refuses it in words the branch's sync shows,
    // and it waits, with the card's later changes, until the card is back.
    return "declare @mdCard varchar(20), @mdRows int, @mdWritten int\r\nset @mdWritten=0\r\nset @mdCard=" +
           SqlString(vb::Trim(record.item("FCardId").textOrEmpty())) + "\r\n" +
           QelMCardManage::sqlFollowChangedCard("@mdCard") +
           QelMCardManage::sqlCardStops(QelMCardManage::kCardDisabled, "@mdCard", "会员卡 %s {}，不能修改会员资料。",
                                        "@mdCard") +
           writes;
}

template <size_t N>
void insertRow(const std::shared_ptr<host::IDataSource>& dataSource, const char* table, const Column (&columns)[N],
               const std::shared_ptr<lumo::Dictionary>& row) {
    CommandBuilder cb;
    cb.initClassDataEnv(dataSource);
    cb.create(table, row);
    for (const auto& column : columns) cb.describField(column.name, column.type, column.size);
    cb.execInsert();
}

// An opening amount or count of points of the record in whole hundredths,
// halves away from zero on its decimal digits; error 6 beyond the bound.
std::int64_t openingHundredths(const lumo::Dictionary& record, std::string_view key, std::string_view what) {
    return QelMCardManage::hundredthsOf(numberValue(record.item(key)), what);
}

}  // namespace

MCInfo::MCInfo() {
    setBaseDataName("会员卡");
    setBaseDataNumber(50);
    setTableName("T_Pos_VipRecord");
    setItemID("FCardId");
    setAccessObjectID(100);
    setAccessObjectType(70);
}

const automation::ClassInfo& MCInfo::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<MCInfo>("MCInfo", [](auto& c) {
        c.method("GetQuerySQL", &MCInfo::getQuerySQL);
        describeProperties<MCInfo>(c);
    });
    return info;
}

bool MCInfo::constructDataField(CommandBuilder& cb) {
    for (const auto& column : kCardColumns) cb.describField(column.name, column.type, column.size);
    return true;
}

bool MCInfo::getAttrInfo(lumo::Dictionary&, const std::shared_ptr<host::IDataSource>&) { return true; }

bool MCInfo::afterModify(const std::shared_ptr<lumo::Dictionary>& properties, int32_t eType,
                         const std::shared_ptr<host::IDataSource>& dataSource) {
    if (eType == Updated) {
        if (properties) queueForHeadOffice(*properties, dataSource);
        return true;
    }
    if (eType != Created) return true;
    if (!properties) automation::raise(automation::err::ObjectNotSet, kMCInfoSource);
    // At a branch sharing cards head office makes the cards and the branch
    // takes them in: one made here would be a card head office never knew,
    // which no save could use. The write that made it is undone.
    if (QelMCardManage::SharesCardsWithHeadOffice())
        automation::raise(automation::err::InvalidCall, kMCInfoSource,
                          "本店与总部共享会员卡：会员卡由总部建立，同步时取到本店，本店不能建立会员卡。");
    checkOpeningBalance(*properties);
    const bool amount = openingHundredths(*properties, "fill_amt", "初始金额") != 0;
    const bool points = openingHundredths(*properties, "FAccNum", "初始积分") != 0;
    if (!amount && !points) return true;
    // The opening amounts are one money operation: recorded with their journal rows.
    const std::string operationId = QelMCardManage::OperationId::make();
    QelMCardManage::OperationId::record(*dataSource->connection(), operationId);
    if (amount) writeInitialAmount(dataSource, *properties, operationId);
    if (points) writeInitialPoints(dataSource, *properties, operationId);
    return true;
}

void MCInfo::queueForHeadOffice(const lumo::Dictionary& record, const std::shared_ptr<host::IDataSource>& dataSource) {
    // An issue of a card (its status read as "not issued") sends head office
    // the issue itself, with the card editor's statement.
    if (!QelMCardManage::SharesCardsWithHeadOffice() || record.lookup("FCardStatus_old")) return;
    const std::string operationId = QelMCardManage::OperationId::make();
    const std::string change = headOfficeChange(record, operationId);
    if (change.empty()) return;
    // Head office keeps no log row of it; the card's copy stays the shop's
    // until head office has it.
    QelMCardManage::HeadOfficeQueue::add(*dataSource->connection(), change, -1, operationId,
                                         vb::Trim(record.item("FCardId").textOrEmpty()));
}

void MCInfo::checkOpeningBalance(const lumo::Dictionary& record) {
    // A card opens with stored value and points or with none: a negative
    // opening would be a debt that no top-up journal ever recorded.
    const std::int64_t opening = openingHundredths(record, "fill_amt", "初始金额");
    if (opening < 0) automation::raise(automation::err::InvalidCall, kMCInfoSource, "初始金额不能为负数！");
    if (openingHundredths(record, "FAccNum", "初始积分") < 0)
        automation::raise(automation::err::InvalidCall, kMCInfoSource, "初始积分不能为负数！");
    // Compared in whole cents: 0.1 + 0.2 and 0.3 are one balance.
    const automation::Variant stored = record.item("FResidualAmt").value();
    const std::int64_t balance =
        stored.isEmptyOrNull()
            ? 0
            : QelMCardManage::hundredthsOf(MemberCardCodec::DecryptAmountValue(stored.toString()), "余额");
    if (balance != opening)
        automation::raise(automation::err::InvalidCall, kMCInfoSource,
                          "新会员卡的储值余额与初始金额不符，不能保存（余额只能由初始金额建立）。");
}

void MCInfo::writeInitialAmount(const std::shared_ptr<host::IDataSource>& dataSource, const lumo::Dictionary& record,
                                const std::string& operationId) {
    const automation::Variant amount(
        QelMCardManage::amountOfHundredths(openingHundredths(record, "fill_amt", "初始金额")));
    auto row = lumo::Dictionary::create();
    row->setItem("Fbranchid", QelMCardManage::GetBranchID());
    row->setItem("FBranchno", QelMCardManage::GetBranchNum());
    row->setItem("FCardId", record.item("FCardId"));
    row->setItem("other1", "初始金额");
    row->setItem("FPlusAmt", amount);
    row->setItem("fuserid", record.item("fuserid"));
    row->setItem("FOperDate", record.item("FModifyDate"));
    row->setItem("FResidualAmt", amount);
    row->setItem("FPlusRealAmt", amount);
    row->setItem("FOperationID", operationId);
    insertRow(dataSource, "T_Pos_AddMoneyList", kTopUpColumns, row);
}

void MCInfo::writeInitialPoints(const std::shared_ptr<host::IDataSource>& dataSource, const lumo::Dictionary& record,
                                const std::string& operationId) {
    const automation::Variant points(
        QelMCardManage::amountOfHundredths(openingHundredths(record, "FAccNum", "初始积分")));
    auto row = lumo::Dictionary::create();
    row->setItem("Fbranchid", QelMCardManage::GetBranchID());
    row->setItem("FBranchno", QelMCardManage::GetBranchNum());
    row->setItem("FCardId", record.item("FCardId"));
    row->setItem("flag", "3");
    row->setItem("FVipNum", points);
    row->setItem("fuserid", record.item("fuserid"));
    row->setItem("FOperDate", record.item("FModifyDate"));
    row->setItem("memo", "初始积分");
    row->setItem("FOperationID", operationId);
    insertRow(dataSource, "T_Pos_VipGiftList", kPointColumns, row);

    auto total = lumo::Dictionary::create();
    total->setItem("FCardId", record.item("FCardId"));
    total->setItem("Fbranchid", QelMCardManage::GetBranchID());
    total->setItem("FBranchno", QelMCardManage::GetBranchNum());
    total->setItem("FVipCurAccNum", points);
    total->setItem("FVipAccNum", points);
    insertRow(dataSource, "T_Pos_VipConsume", kTotalColumns, total);
}

std::string MCInfo::getQuerySQL(int32_t queryType) {
    const std::string statusName =
        "FCardStatus_name =(case FCardStatus when '0' then '正常' when '1' then '失效' when '2' then '挂失' when '3' "
        "then '作废' when '4' then '黑名单' when '9' then '未使用' end),";
    const std::string organization = "  left Join t_Organization O On c.FCustID=O.FItemID ";
    if (queryType == 0) {
        return std::string(
                   " select month(c.birthday) as BirthMonth,day(c.birthday) as BirthDate, FItemID =c.FCardId,FNumber "
                   "= c.FCardId,FName = FCardFlowno,c.FCardId,c.FCardFlowno,c.FCardType,t.type_Name As "
                   "FCardTypeName,c.FVipName,") +
               " c.FVipStartDate,c.FVipEndDate,c.FCardStatus," + " " + statusName +
               " c.FAccNum,dbo.f_decrypt(c.FResidualAmt) as "
               "FResidualAmt1,c.FResidualAmt,c.FUseNum,c.FVipTax,c.FOperDate,c.fuserid,c.FVipSex,c.birthday,c."
               "marriage,c.FVipTel," +
               " c.FDeleted,c.mobile,c.company,c.FSalaryLevel,c.FVipEmail,c.password,c.forderid,c.FSocialId," +
               " c.degree,c.FVipAdd,c.FVipZip,c.favor,c.memo,c.FSaleDate,c.FConsumVipCount,c.FConsumVipAmt,c.FDecNum,"
               "cur_num=c.FAccNum-c.FDecNum," +
               " c.FVipSavAmt,c.FConsumAmt,c.nation,e.FName as FSalesman,e.FNumber as FSalesmanNum,O.FItemID as "
               "FCustID,O.FNumber as FCustNum," +
               " O.FName as FCustName,t.type_name as FCard_Type,t.FSavingFlag,t.FAccFlag,d.FName as FEducation," +
               " d.FID as FEduNumber,n.FName as FNation,n.FID as FNationNumber,z.FName as FSalaryName,z.FID as "
               "FSalaryNumber,u.FName as FUserName,Isnull(a.FPlusAmt,0) as FPlusAmt, "
               "convert(varchar(5),birthday,110) as BirthMD,c.fbranchid,s.fname as FbranchName " +
               "  from T_Pos_VipRecord c left join t_emp e on c.forderid = e.FItemID " + organization +
               "  join T_Pos_VipType t on c.FCardType = t.FTypeId " +
               " Left join T_Pos_AddMoneyList a On c.FCardID=a.FCardID And a.Other1='初始金额' " +
               "  left join (Select FInterID,FID,FName from t_SubMessage where FTypeID = 23) d on c.degree = "
               "d.FInterID " +
               "  left join (Select FInterID,FID,FName from t_SubMessage where FTypeID = 611) n on c.nation = "
               "n.FInterID " +
               "  left join (Select FInterID,FID,FName from t_SubMessage where FTypeID = 616) z on c.FSalaryLevel = "
               "z.FInterID" +
               "  left join t_user u on u.FUserId=c.FUserID" + vb::vbCrLf +
               "  left join t_stock s on c.FbranchId=s.fitemid" + vb::vbCrLf + "  where c.FDeleted=0 " + vb::vbCrLf;
    }
    if (queryType == 1) {
        return std::string(
                   " select month(c.birthday) as BirthMonth,day(c.birthday) as BirthDate,FItemID =c.FCardId,FNumber = "
                   "c.FCardId,FName = FCardFlowno,c.FCardId,c.FCardFlowno,c.FCardType,t.type_Name As "
                   "FCardTypeName,c.FVipName,") +
               " c.FVipStartDate,c.FVipEndDate,c.FCardStatus," + statusName +
               " c.FAccNum,c.FResidualAmt,c.FUseNum,c.FVipTax,c.FOperDate,c.fuserid,c.FVipSex,c.birthday,c.marriage,"
               "c.FVipTel," +
               " c.FDeleted,c.mobile,c.company,c.FSalaryLevel,c.FVipEmail,c.password,c.forderid,c.FSocialId,c.degree,"
               "c.FVipAdd," +
               " c.FVipZip,c.favor,c.memo,c.FSaleDate,c.FConsumVipCount,c.FConsumVipAmt,c.FDecNum,cur_num=c.FAccNum-c."
               "FDecNum," +
               " c.FVipSavAmt,c.FConsumAmt,c.nation,e.FName as FSalesman,e.FNumber as FSalesmanNum,O.FItemID as "
               "FCustID,O.FNumber as FCustNum," +
               " O.FName as FCustName,t.type_name as FCard_Type,t.FSavingFlag,t.FAccFlag," +
               " d.FName as FEducation,d.FID as FEduNumber,n.FName as FNation,n.FID as FNationNumber,z.FName as "
               "FSalaryName,z.FID as FSalaryNumber, convert(varchar(5),birthday,110) as BirthMD,c.fbranchid,s.fname "
               "as FbranchName " +
               " from T_Pos_VipRecord c left join t_emp e on c.forderid = e.FItemID join T_Pos_VipType t on "
               "c.FCardType = t.FTypeId" +
               organization +
               " left join (Select FInterID,FID,FName from t_SubMessage where FTypeID = 23) d on c.degree = "
               "d.FInterID " +
               " left join (Select FInterID,FID,FName from t_SubMessage where FTypeID = 611) n on c.nation = "
               "n.FInterID" +
               " left join (Select FInterID,FID,FName from t_SubMessage where FTypeID = 616) z on c.FSalaryLevel = "
               "z.FInterID " +
               vb::vbCrLf + " left join t_user u on u.FUserId=c.FUserID" + vb::vbCrLf +
               "  left join t_stock s on c.FbranchId=s.fitemid";
    }
    if (queryType == 2) {
        return std::string(
                   " select FItemID =c.FCardId,FNumber = c.FCardId,FName = "
                   "FCardFlowno,c.FCardId,c.FCardFlowno,c.FCardType,c.FVipName,t.FSavingFlag,t.FAccFlag,c.FCardStatus,"
                   "c.FDeleted ") +
               " from T_Pos_VipRecord c left join t_emp e on c.forderid = e.FItemID join T_Pos_VipType t on "
               "c.FCardType = t.FTypeId" +
               " left join t_user u on u.FUserId=c.FUserID" + vb::vbCrLf;
    }
    return {};
}

}  // namespace QelMMCBaseData
