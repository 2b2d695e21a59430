// Data rights of users on retail base-data items: the FRightUserID lists of
// a type's table and of the type's row in the host's catalogue.
#include "QelLSMBaseData/BaseDataMaintain.h"

#include "Errors.h"
#include "IBaseDataInfo.h"
#include "QelMCardManage/SqlText.h"
#include "SqlValues.h"
#include "TypeContext.h"
#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "automation/Error.h"
#include "automation/ErrorTrap.h"
#include "host/WriteTransaction.h"
#include "vb/Constants.h"

namespace QelLSMBaseData {

namespace {
constexpr const char* kSaveItemRightSource = "ZarLSMBaseData.BaseDataMaintain.SaveItemRight";
// This type number makes checkItemHaveRight read the branch shop table instead of the cashier
// table.
constexpr int32_t kBranchShops = 46;
}  // namespace

// Takes the user out of the right lists first and, when authorising, appends the user again, so
// granting twice does not add a second entry. With authorise set, operFlag 0 grants the items in
// checkItems and 1 grants every row not marked deleted; another value adds the user to the
// catalogue row alone. Without authorise the call only withdraws.
void BaseDataMaintain::saveItemRight(const std::string& loginProperties, int32_t typeID, int32_t userID,
                                     const std::string& checkItems, int32_t operFlag, bool authorise) {
    automation::CallScope scope(*this, "SaveItemRight");
    // instantiationClassByNumber takes no argument, so the type number goes into the type context
    // before the call.
    typeContext().baseNumber = typeID;
    instantiationClassByNumber();
    try {
        // The abort vote stands until setComplete after the commit, so leaving early by an error
        // does not leave a complete vote behind.
        dataSource().setAbort();
        resetDataSource(loginProperties);
        auto connection = dataSource().connection();
        if (typeID < 1) automation::raise(err::NoType, kSaveItemRightSource, std::to_string(typeID));
        // The lists of this type's own table, never those of a type read before.
        readCatalogueFor(typeID);
        const std::string table = typeContext().baseTable;
        const std::string user = std::to_string(userID);
        const std::string type = std::to_string(typeID);
        std::string items;
        // The id list is checked before the transaction opens, so an error raised here leaves no
        // row changed.
        if (authorise && operFlag == 0) items = checkedIdList(checkItems, kSaveItemRightSource);

        host::WriteTransaction save(connection);
        // Null lists become empty texts first: appending text to a null normally gives null in
        // SQL, and the grant below would be lost. The removal in the type's table passes over rows
        // marked deleted.
        connection->execute("update " + table + " set FRightUserID = '' where FRightUserID is null" + vb::vbCrLf +
                            "update " + table + " set FRightUserID = " + listWithoutUser(userID) +
                            " where FDeleted = 0 and " + listHoldsUser(userID) + vb::vbCrLf +
                            "update t_BaseDataItem set FRightUserID = " + listWithoutUser(userID) +
                            " where FItemClassID = " + type + " and " + listHoldsUser(userID));
        if (authorise) {
            // The user is appended with a comma in front, and a second update strips that comma
            // where the list was empty: '' becomes ',16' and then '16', while '3,5' becomes
            // '3,5,16' and stays so.
            std::string grant;
            if (operFlag == 0)
                grant = "update " + table + " set FRightUserID = FRightUserID+'," + user +
                        "'  where FDeleted = 0 and FItemid in " + items + vb::vbCrLf + "update " + table +
                        " set FRightUserID = right(FRightUserID,len(FRightUserID)-1) where FDeleted = 0 and   "
                        "left(FRightUserID,1)=','" +
                        vb::vbCrLf;
            else if (operFlag == 1)
                grant = "update " + table + " set FRightUserID = FRightUserID+'," + user + "' where FDeleted = 0 " +
                        vb::vbCrLf + "update " + table +
                        " set FRightUserID = right(FRightUserID,len(FRightUserID)-1) where FDeleted = 0 and  "
                        "left(FRightUserID,1)=','" +
                        vb::vbCrLf;
            // The catalogue row gets the user for either kind of grant. It needs isnull because
            // the batch above fills null lists in the type's own table only.
            grant += "update t_BaseDataItem set FRightUserID = isnull(FRightUserID,'')+'," + user +
                     "'  where FItemClassID = " + type + vb::vbCrLf +
                     "update t_BaseDataItem set FRightUserID = right(FRightUserID,len(FRightUserID)-1) where  "
                     "left(FRightUserID,1)=',' and FItemClassID = " +
                     type;
            connection->execute(grant);
        }
        // The log entry comes before the commit, so an error while logging also keeps the commit
        // from running.
        writeLog("修改用户数据授权" + table);
        save.commit();
        dataSource().setComplete();
    } catch (...) {
        // The error is captured before setAbort runs, so that call cannot replace it, and is then
        // raised again under this method's source.
        auto error = automation::TrapError();
        dataSource().setAbort();
        automation::RaiseAgain(error, kSaveItemRightSource);
    }
}

// Lists all rows of the type's table, deleted ones included, with FChecked 1 where the user is in
// the right list. FParentID and FDetail are constants, so the result is a flat list.
std::shared_ptr<ado::Recordset> BaseDataMaintain::getRightList(const std::string& loginProperties, int32_t typeID,
                                                               int32_t userID) {
    automation::CallScope scope(*this, "GetRightList");
    typeContext().baseNumber = typeID;
    instantiationClassByNumber();
    resetDataSource(loginProperties);
    readCatalogueFor(typeID);
    auto rs = executeQuery("SELECT (case when " + listHoldsUser(userID) +
                           " then 1 else 0 end) as FChecked,0 as FParentID,1 as FDetail,FItemID,FNumber,FName,FDeleted "
                           "From " +
                           typeContext().baseTable);
    // A missing or closed recordset becomes null; an open one without rows is returned as it is.
    if (!rs || rs->state() == 0) return nullptr;
    return rs;
}

// True when a row with this number has the user in its right list. Rows marked deleted are not
// filtered out.
bool BaseDataMaintain::checkItemHaveRight(const std::string& loginProperties, const std::string& number, int32_t typeID,
                                          int32_t userID) {
    automation::CallScope scope(*this, "CheckItemHaveRight");
    dataSource().setComplete();
    resetDataSource(loginProperties);
    // User 0 stands for the user of the login that resetDataSource was just given.
    if (userID == 0) {
        auto parse = dataSource().parseObject();
        if (!parse)
            automation::raise(automation::err::ObjectNotSet, "ZarLSMBaseData.BaseDataMaintain.CheckItemHaveRight");
        userID = parse->userID();
    }
    // Any type number other than 46 is looked up among the cashiers.
    const std::string table = typeID == kBranchShops ? "t_ls_branchshop" : "t_ls_cashier";
    auto rs = std::make_shared<ado::Recordset>();
    rs->open(automation::Variant("select 1 from " + table + " where FNumber = " + QelMCardManage::SqlString(number) +
                                 " and " + listHoldsUser(userID)),
             automation::Variant(dataSource().connection()));
    // The state is tested before eof because ADO raises an error when a closed recordset is asked
    // for its position.
    const bool found = rs->state() != 0 && !rs->eof();
    if (rs->state() != 0) rs->close();
    return found;
}

// A user left out becomes 0 and so means the logged-in user.
automation::Variant BaseDataMaintain::checkItemHaveRightLate(const std::string& loginProperties,
                                                             const std::string& number, int32_t typeID,
                                                             std::optional<int32_t> userID) {
    return automation::Variant(checkItemHaveRight(loginProperties, number, typeID, userID.value_or(0)));
}

}  // namespace QelLSMBaseData
