/*
 * Saves, loads and lists member-card types together with the discount, points,
 * points-to-stored-value and setting rows that hang on the type's code. On a save, afterModify
 * hands the record from one step to the next; a change of code must move the existing rows first,
 * because the later steps look under the new code. The three rule steps share rewriteRules, which
 * deletes and reinserts by a change flag in the record, while settings are merged key by key.
 * Loading runs the other way: getAttrInfo fills a record with what loadRuleSet reads, under the
 * same keys the saving steps take it from.
 */
#include "MCTypeInfo.h"

#include <string>
#include <string_view>

#include "QelMCardManage/CommandBuilder.h"
#include "QelMCardManage/DataBaseUtility.h"
#include "QelMCardManage/SqlText.h"
#include "RecordValues.h"
#include "ado/Connection.h"
#include "ado/Constants.h"
#include "ado/Recordset.h"
#include "automation/ClassInfo.h"
#include "automation/Convert.h"
#include "lumo/Dictionary.h"
#include "lumo/Vector.h"
#include "vb/Constants.h"

namespace QelMMCBaseData {

namespace {

using QelMCardManage::CommandBuilder;
using QelMCardManage::SqlString;

constexpr const char* kMCTypeInfoSource = "QelMMCBaseData.MCTypeInfo";

struct RuleColumn {
    const char* name;
    int32_t type;
    // The width in characters for adChar and adVarChar. The lists below pass 0 for integer, double
    // and date columns, whose width the type itself fixes.
    int32_t size;
};

// The tables that hold a type's rules and settings, with the column of the code.
struct TypeTable {
    const char* table;
    const char* codeColumn;
};
// T_Pos_VipParam names its code column FCardType, which is why each table is paired with a column.
// moveRenamedType walks this list, so a further table keyed by the type's code has to be added
// here, or a change of code leaves its rows behind under the old one.
constexpr TypeTable kTypeTables[] = {{"T_Pos_VipTypeDisc", "FTypeId"},
                                     {"T_Pos_VipDiscount", "FTypeId"},
                                     {"T_Pos_VipSet", "FTypeId"},
                                     {"T_Pos_VipPointToAmt", "FTypeId"},
                                     {"T_Pos_VipParam", "FCardType"}};

void describe(CommandBuilder& cb, std::initializer_list<RuleColumn> columns) {
    for (const auto& column : columns) cb.describField(column.name, column.type, column.size);
}

// A sub-object's setting, read from "_Setting"; error 424 when the record has no settings.
automation::Variant setting(const lumo::Dictionary& record, const char* key) {
    // Callers ask for a setting only when rules are about to be written, so a record that merely
    // deletes or keeps its rules may come without "_Setting".
    auto settings = subDictionary(record, "_Setting");
    if (!settings) automation::raise(424, kMCTypeInfoSource, "会员卡类别缺少积分设置(_Setting)，不能保存积分规则。");
    return settings->item(key);
}

// The goods categories whose rules the editor shows and writes: those in
// use (of the category table `c`).
constexpr const char* kCategoryInUse = "c.FItemClassID=4 AND c.FDetail=0 AND c.FDeleted=0";

// The tables of a type's rules by goods category.
bool byCategory(std::string_view table) { return table == "T_Pos_VipTypeDisc" || table == "T_Pos_VipSet"; }

// Deletes the rows of the type's code from each table, then inserts the
// items of a rule vector with the columns given. A change keeps the rules
// of a category out of use (disabled since they were written) as they
// stand: the editor neither shows nor writes them, and they apply again
// once the category is back in use.
void rewriteRules(const std::shared_ptr<host::IDataSource>& dataSource, int32_t eType, const lumo::Dictionary& record,
                  const char* flagKey, std::initializer_list<const char*> tables, const char* itemsKey,
                  bool insertAllowed, const char* insertTable, std::initializer_list<RuleColumn> columns) {
    // This is the new code when the type was renamed. moveRenamedType has already brought the old
    // rows under it, so the deletes below find them.
    const std::string code = record.item("FTypeId").toString();
    const int32_t flag = flagValue(record, flagKey);
    CommandBuilder cb;
    cb.initClassDataEnv(dataSource);
    // Deleting a type clears its rows whatever the flag says, and a new type has nothing to clear.
    // On an update flag 0 skips this block, flag 1 clears before the insert below, and flag 2
    // clears and stops there.
    if (eType == IBaseDataInfo::Deleted || (eType == IBaseDataInfo::Updated && flag != 0)) {
        for (const char* table : tables) {
            // Only rows the editor can write back are removed: the general rows 0 and -1 and those
            // of categories in use. If a type has rules for categories 0, 12 and 15, and 15 is
            // disabled, an update deletes 0 and 12 and leaves 15. Deleting the type takes the
            // branch below instead and removes all three.
            if (eType == IBaseDataInfo::Updated && byCategory(table)) {
                dataSource->connection()->execute(std::string("delete from ") + table +
                                                  " where FTypeId = " + SqlString(code) +
                                                  " and (item_cls in (0, -1) or item_cls in (select c.FItemID from "
                                                  "t_Item c where " +
                                                  kCategoryInUse + "))");
                continue;
            }
            cb.create(table);
            cb.execDelete("FTypeId", code);
        }
    }
    // A new type needs flag 1 as well, or its rules are not written. The deletes have already run
    // at this point, so an update with flag 1 but without the items key ends like flag 2, with the
    // old rules gone and none in their place.
    if (flag != 1 || eType == IBaseDataInfo::Deleted || !record.lookup(itemsKey) || !insertAllowed) return;
    auto items = subVector(record, itemsKey);
    if (!items || !insertTable) return;
    CommandBuilder writer;
    writer.initClassDataEnv(dataSource);
    writer.create(insertTable);
    // The columns are described once, ahead of the loop, and serve all the items; each pass only
    // hands the writer the next dictionary.
    describe(writer, columns);
    // lumo vectors count from 1, so the last index is count() itself. An element that is not a
    // dictionary raises an error after the items before it have been inserted.
    for (int32_t i = 1; i <= items->count(); ++i) {
        auto item = std::dynamic_pointer_cast<lumo::Dictionary>(items->item(i).toObject());
        if (!item) automation::raise(automation::err::ObjectNotSet, kMCTypeInfoSource);
        // The record's code replaces whatever code the item carries, so items loaded under an old
        // code are stored under the current one. This writes into the dictionary held by the
        // caller's vector.
        item->setItem("FTypeId", code);
        writer.create(insertTable, item);
        writer.execInsert();
    }
}

}  // namespace

MCTypeInfo::MCTypeInfo() {
    setBaseDataName("会员卡类别");
    setBaseDataNumber(51);
    setTableName("T_Pos_VipType");
    setItemID("FTypeId");
    setAccessObjectID(400);
    setAccessObjectType(70);
}

const automation::ClassInfo& MCTypeInfo::classInfo() const {
    // Built on the first call and shared by all instances afterwards, so nothing specific to one
    // object may go into it.
    static const automation::ClassInfo info = automation::ClassInfo::build<MCTypeInfo>("MCTypeInfo", [](auto& c) {
        c.method("GetQuerySQL", &MCTypeInfo::getQuerySQL);
        describeProperties<MCTypeInfo>(c);
    });
    return info;
}

bool MCTypeInfo::constructDataField(CommandBuilder& cb) {
    // The width 2 of FTypeId is repeated in the column lists of the rule tables, so a wider code
    // has to be changed in all of them together.
    describe(cb, {{"FTypeId", ado::adChar, 2},
                  {"type_name", ado::adVarChar, 30},
                  {"FLimiteCount", ado::adInteger, 0},
                  {"FSaleWay", ado::adChar, 1},
                  {"FPriceType", ado::adChar, 1},
                  {"FAccFlag", ado::adChar, 1},
                  {"FSavingFlag", ado::adChar, 1},
                  {"fuserid", ado::adInteger, 0},
                  {"FOperDate", ado::adDate, 0},
                  {"FVipAccType", ado::adChar, 1}});
    return true;
}

std::string MCTypeInfo::getQuerySQL(int32_t) {
    // The query type is ignored: there is one list for all of them. The code serves as both
    // FItemID and FNumber. The case expressions have no else, so a value outside their lists gives
    // a null name, and the left join keeps types whose user row is gone. The fuserid column
    // returned here holds the user's name, not the number stored in the table.
    return std::string("select FItemID = FTypeId,FNumber = FTypeId,FName = Rtrim(ltrim(type_name))") +
           ",FTypeId,type_name,FLimiteCount,FSaleWay" +
           ",FSaleWay_name=case FSaleWay when '0' then '固定折扣' when '1' then '按积分折扣' when '2' then "
           "'累计消费折扣'  "
           "end" +
           ",FPriceType,FPriceType_name=case FPriceType when '0' then '会员价' when '1' then '零售价' when '2' then "
           "'批发价' " +
           "when '3' then 'VIP客户价' when '4' then '一级客户价' when '5' then '二级客户价'" +
           "when '6' then '三级客户价' when '7' then '四级客户价' when '8' then '五级客户价' end" +
           ",discount,FAccFlag,FSavingFlag,T.FName as fuserid,FOperDate,FVipAccType" +
           ",acc_type_name = case FVipAccType when '0' then '剩余积分' when '1' then '累计积分' end " + vb::vbCrLf +
           " from T_Pos_VipType " + vb::vbCrLf + " left join t_user T on T.FuserId=T_Pos_VipType.FuserId";
}

bool MCTypeInfo::afterModify(const std::shared_ptr<lumo::Dictionary>& properties, int32_t eType,
                             const std::shared_ptr<host::IDataSource>& dataSource) {
    if (!properties) automation::raise(automation::err::ObjectNotSet, kMCTypeInfoSource);
    // This has to come first. If type 01 becomes 02 with all change flags 0, its rules simply move
    // to 02; with a flag of 1 the moved rows are then deleted and rewritten under 02. Run later,
    // it would add the old rows to the ones just written.
    if (eType == Updated) moveRenamedType(*dataSource, *properties);
    saveDiscountRules(dataSource, eType, *properties);
    savePointRules(dataSource, eType, *properties);
    saveStoredValueRules(dataSource, eType, *properties);
    saveSettings(*dataSource, eType, *properties);
    updateCardUseCounts(*dataSource, eType, *properties);
    // The result is false whenever the steps succeed; a failure leaves this method as a raised
    // error, not through the return value.
    return false;
}

void MCTypeInfo::moveRenamedType(host::IDataSource& dataSource, const lumo::Dictionary& record) {
    const std::string oldCode = record.item("FTypeId_old").toString();
    const std::string newCode = record.item("FTypeId").toString();
    // Nothing moves unless the record carries both codes and they differ. An ordinary update
    // without FTypeId_old ends here.
    if (oldCode.empty() || !record.lookup("FTypeId") || oldCode == newCode) return;
    std::string batch;
    for (const auto& table : kTypeTables)
        batch += std::string("update ") + table.table + " set " + table.codeColumn + " = " + SqlString(newCode) +
                 " where " + table.codeColumn + " = " + SqlString(oldCode) + vb::vbCrLf;
    dataSource.connection()->execute(batch);
}

void MCTypeInfo::saveDiscountRules(const std::shared_ptr<host::IDataSource>& dataSource, int32_t eType,
                                   const lumo::Dictionary& record) {
    // The way decides which table and columns are written, but each branch names both discount
    // tables for clearing. Switching a type from way 0 to way 1 therefore also removes its
    // category discounts, apart from those of categories out of use.
    const std::string way = record.item("FSaleWay").toString();
    if (way == "0") {
        rewriteRules(dataSource, eType, record, "DiscTypeChg", {"T_Pos_VipTypeDisc", "T_Pos_VipDiscount"}, "_Discount",
                     true, "T_Pos_VipTypeDisc",
                     {{"FTypeId", ado::adChar, 2},
                      {"item_cls", ado::adInteger, 0},
                      {"discount", ado::adDouble, 0},
                      {"memo", ado::adVarChar, 200}});
    } else if (way == "1") {
        // FAccNumMin is left out on purpose: loadRuleSet recognises the rows of way 1 by that
        // column being null.
        rewriteRules(dataSource, eType, record, "DiscTypeChg", {"T_Pos_VipTypeDisc", "T_Pos_VipDiscount"}, "_Discount",
                     true, "T_Pos_VipDiscount",
                     {{"FTypeId", ado::adChar, 2},
                      {"FAccNum", ado::adDouble, 0},
                      {"FAccDisc", ado::adDouble, 0},
                      {"memo", ado::adVarChar, 100}});
    } else if (way == "2") {
        // Same table as way 1, but with FAccNumMin filled in, which is how loadRuleSet tells these
        // rows apart. A row of this way without it would be read back as a rule of way 1.
        rewriteRules(dataSource, eType, record, "DiscTypeChg", {"T_Pos_VipTypeDisc", "T_Pos_VipDiscount"}, "_Discount",
                     true, "T_Pos_VipDiscount",
                     {{"FTypeId", ado::adChar, 2},
                      {"FAccNumMin", ado::adDouble, 0},
                      {"FAccNum", ado::adDouble, 0},
                      {"FAccDisc", ado::adDouble, 0}});
    } else {
        // A way outside 0 to 2 has no rule table: the old rules go, none is written.
        rewriteRules(dataSource, eType, record, "DiscTypeChg", {"T_Pos_VipTypeDisc", "T_Pos_VipDiscount"}, "_Discount",
                     false, nullptr, {});
    }
}

void MCTypeInfo::savePointRules(const std::shared_ptr<host::IDataSource>& dataSource, int32_t eType,
                                const lumo::Dictionary& record) {
    // Worked out first so that the setting is read only when point rules will really be written.
    // With PointWay 2 the insert is refused but the deletes still run, so an update with flag 1
    // leaves the type without rules for the categories in use.
    const bool wanted = flagValue(record, "PointWayChg") == 1 && eType != Deleted && record.lookup("_Point");
    // Points by the item's own point value keep no category rules.
    const bool byCategory = !wanted || numberValue(setting(record, "PointWay")) != 2;
    rewriteRules(dataSource, eType, record, "PointWayChg", {"T_Pos_VipSet"}, "_Point", byCategory, "T_Pos_VipSet",
                 {{"FTypeId", ado::adChar, 2},
                  {"item_cls", ado::adInteger, 0},
                  {"FVipAmt", ado::adDouble, 0},
                  {"FVipNum", ado::adDouble, 0}});
}

void MCTypeInfo::saveStoredValueRules(const std::shared_ptr<host::IDataSource>& dataSource, int32_t eType,
                                      const lumo::Dictionary& record) {
    const bool wanted = flagValue(record, "StoreValChg") == 1 && eType != Deleted && record.lookup("_StoringVal");
    // When nothing is to be written, way stays 0 and has no effect, since rewriteRules then
    // returns before it uses the columns.
    const double way = wanted ? numberValue(setting(record, "PointTranValWay")) : 0;
    // Checked before rewriteRules so that a bad way stops the save while the old ladder is still
    // in place. The comparison is exact: 0.5 is refused just like 2.
    if (wanted && way != 0 && way != 1)
        automation::raise(automation::err::InvalidCall, kMCTypeInfoSource,
                          "积分转储值方式只能是 0(按比例) 或 1(按金额)。");
    // Each row stores one value, in the column that fits the way: with PointTranValWay 1 the items
    // supply saving_amt, with 0 they supply FZhRate. The items' keys must match, because the
    // chosen name is also the column described for the insert.
    const char* valueColumn = way == 1 ? "saving_amt" : "FZhRate";
    rewriteRules(dataSource, eType, record, "StoreValChg", {"T_Pos_VipPointToAmt"}, "_StoringVal", true,
                 "T_Pos_VipPointToAmt",
                 {{"FTypeId", ado::adChar, 2},
                  {"FAccNum", ado::adDouble, 0},
                  {valueColumn, ado::adDouble, 0},
                  {"memo", ado::adVarChar, 100}});
}

void MCTypeInfo::saveSettings(host::IDataSource& dataSource, int32_t eType, const lumo::Dictionary& record) {
    const std::string code = SqlString(record.item("FTypeId").toString());
    std::string batch;
    if (eType == Deleted) {
        batch = "Delete from  T_Pos_VipParam where FCardType = " + code + vb::vbCrLf;
    } else if (auto settings = subDictionary(record, "_Setting")) {
        // No change flag is consulted: settings present in the record are written on each create
        // or update, and stored keys the record does not mention stay as they are. In the update
        // form both branches of the SQL "if" hold a single statement; a second one would need
        // begin and end to stay conditional.
        for (const auto& entry : settings->entries()) {
            const std::string value = SqlString(entry.value.textOrEmpty());
            const std::string key = SqlString(trimmed(entry.key));
            const std::string insert = "insert into T_Pos_VipParam(FCardType,FKey,FValue)  values(" + code + "," +
                                       SqlString(entry.key) + "," + value + ")";
            if (eType == Created) {
                batch += insert + vb::vbCrLf;
            } else {
                // A key the type has no row for yet is added, not dropped.
                batch += "if exists (select 1 from T_Pos_VipParam where FKey = " + key + " and  FCardType = " + code +
                         ")" + vb::vbCrLf + "  Update T_Pos_VipParam  set FValue = " + value + " where FKey = " + key +
                         " and  FCardType = " + code + vb::vbCrLf + "else" + vb::vbCrLf + "  " + insert + vb::vbCrLf;
            }
        }
    }
    // A create or update without settings builds no text, and then no command is sent.
    if (!batch.empty()) dataSource.connection()->execute(batch);
}

void MCTypeInfo::updateCardUseCounts(host::IDataSource& dataSource, int32_t eType, const lumo::Dictionary& record) {
    // A new type is skipped, and so is an update that does not carry the limit, which leaves the
    // cards' counts alone.
    if (eType != Updated || !record.lookup("FLimiteCount")) return;
    const double limit = numberValue(record.item("FLimiteCount"));
    // A limit of 0 is no limit: the cards keep 0, "unlimited", rather than a count below zero.
    const std::string uses =
        limit == 0 ? std::string("0") : automation::formatDouble(limit) + "-isnull(FConsumVipCount, 0)";
    dataSource.connection()->execute("Update T_Pos_VipRecord  set FUseNum =" + uses + "  where FCardType = " +
                                     SqlString(record.item("FTypeId").toString()) + vb::vbCrLf);
}

bool MCTypeInfo::getAttrInfo(lumo::Dictionary& record, const std::shared_ptr<host::IDataSource>& dataSource) {
    const std::string code = record.item("FTypeId").toString();
    const int32_t way = static_cast<int32_t>(numberValue(record.item("FSaleWay")));
    // A sale way outside 0 to 2 yields no object, and the record then gets no "_Discount" key. A
    // known way without rules still sets the key, with an empty list.
    if (auto discount = loadRuleSet("_Discount", code, way, *dataSource)) record.setItem("_Discount", discount);
    if (auto points = loadRuleSet("_Point", code, way, *dataSource)) record.setItem("_Point", points);
    // Needs no test, because the settings branch returns a dictionary even when the type has no
    // rows.
    record.setItem("_Setting", loadRuleSet("_Setting", code, way, *dataSource));
    if (auto ladder = loadRuleSet("_StoringVal", code, way, *dataSource)) record.setItem("_StoringVal", ladder);
    return true;
}

automation::ObjectPtr MCTypeInfo::loadRuleSet(const std::string& kind, const std::string& typeCode, int32_t saleWay,
                                              host::IDataSource& dataSource) {
    const std::string id = SqlString(typeCode);
    std::string sql;
    if (kind == "_Discount") {
        if (saleWay == 0) {
            // The first half gives the type's stored discounts; its where clause on d.FTypeId
            // drops the unmatched side of the right join, so only categories in use that have a
            // row remain. The second half adds the other categories in use at 100 with an empty
            // memo. With categories 12 and 15 in use and a discount of 90 stored for 12, the
            // editor gets 12 at 90 and 15 at 100.
            sql =
                std::string("select * from ( ") + vb::vbCrLf + " select isnull(d.FTypeId," + id +
                ") as FTypeId,c.FItemID as item_cls,isnull(d.discount,100) as discount,d.memo,c.FNumber,c.FName,"
                "c.FParentID,c.FLevel,c.FDetail from T_Pos_VipTypeDisc d  " +
                vb::vbCrLf + " Right join t_item c on d.item_cls = c.FItemID and " + kCategoryInUse +
                " where d.FTypeId= " + id + " " + vb::vbCrLf + " Union select " + id +
                " as FTypeId,FItemID as item_cls,100 as discount,'' as memo, FNumber,FName,FParentID,FLevel,FDetail " +
                vb::vbCrLf +
                " from t_item where fitemid not in(select item_cls from  T_Pos_VipTypeDisc where FTypeId=" + id +
                ") and FItemClassID=4 AND FDetail=0 AND FDeleted=0 " + vb::vbCrLf + " ) a  order by FNumber ";
        } else if (saleWay == 1) {
            sql = "select * from  T_Pos_VipDiscount where FAccNumMin is null and FTypeId= " + id;
        } else if (saleWay == 2) {
            // In SQL len of null is null, not 0, so this condition drops exactly the rows the
            // query for way 1 picks. The two ways share the table without seeing each other's
            // rules.
            sql = "select * from  T_Pos_VipDiscount where len(FAccNumMin)>0 and  FTypeId= " + id;
        } else {
            return nullptr;
        }
    } else if (kind == "_Point") {
        // The rules of the categories in use, and of every other category (0)
        // or of the amount spent (-1).
        sql = "select p.*,c.FNumber,c.FName from T_Pos_VipSet p left join  t_Item c on p.item_cls = c.FItemID and " +
              std::string(kCategoryInUse) + " where p.FTypeId= " + id +
              " and (p.item_cls in (0, -1) or c.FItemID is not null)";
    } else if (kind == "_StoringVal") {
        sql = "select * from  T_Pos_VipPointToAmt where FTypeId= " + id;
    } else if (kind == "_Setting") {
        sql = "select FKey,FValue from  T_Pos_VipParam where FCardType= " + id;
    } else {
        return nullptr;
    }
    auto recordset = dataSource.connection()->execute(sql);
    if (kind == "_Setting") {
        auto settings = lumo::Dictionary::create();
        // State 0 is ADO's closed state, and asking a closed recordset for eof raises an error, so
        // it is tested before the loop.
        if (recordset && recordset->state() != 0) {
            for (; !recordset->eof(); recordset->moveNext())
                settings->setItem(recordset->value("FKey").toString(), recordset->value("FValue"));
        }
        return settings;
    }
    // An empty vector here means the rule set exists but has no rows, whereas the null returns
    // above mean there is no such rule set. getAttrInfo depends on that difference.
    if (!recordset || recordset->state() == 0) return lumo::Vector::create();
    return QelMCardManage::RecordsetToCollection(*recordset);
}

}  // namespace QelMMCBaseData
