#pragma once
// The plug-in of VIPMaintain for one kind of member-card base data: the
// table, its key column, the list query, the columns a save writes, the
// follow-up writes after the main row and the sub-objects of a detail
// record. MCInfo serves member cards (50), MCTypeInfo card types (51).
//
// Follow-up writes run inside the save's transaction; an error in them goes
// to the caller and the save leaves nothing (VIPMaintain rolls it back).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "automation/Object.h"
#include "host/IDataSource.h"

namespace lumo {
class Dictionary;
}
namespace QelMCardManage {
class CommandBuilder;
}

namespace QelMMCBaseData {

class IBaseDataInfo : public automation::Object {
public:
    enum ModifyType : int32_t { Created = 1, Updated = 2, Deleted = 3 };

    // Follow-up writes after the main row was written (or deleted).
    virtual bool afterModify(const std::shared_ptr<lumo::Dictionary>& properties, int32_t eType,
                             const std::shared_ptr<host::IDataSource>& dataSource) = 0;
    // Declares every column of the main table that a create or update writes.
    virtual bool constructDataField(QelMCardManage::CommandBuilder& cb) = 0;
    // The list SELECT, one row per record, with FItemID, FNumber and FName.
    virtual std::string getQuerySQL(int32_t queryType) = 0;
    // Completes a record read from that SELECT with the sub-objects.
    virtual bool getAttrInfo(lumo::Dictionary& record, const std::shared_ptr<host::IDataSource>& dataSource) = 0;
    // Columns that an update leaves as they are although a create writes them.
    virtual std::vector<std::string> columnsKeptOnUpdate() const { return {}; }

    int32_t accessObjectID() const { return accessObjectID_; }
    void setAccessObjectID(int32_t v) { accessObjectID_ = v; }
    int32_t accessObjectType() const { return accessObjectType_; }
    void setAccessObjectType(int32_t v) { accessObjectType_ = v; }
    const std::string& baseDataName() const { return baseDataName_; }
    void setBaseDataName(const std::string& v) { baseDataName_ = v; }
    int32_t baseDataNumber() const { return baseDataNumber_; }
    void setBaseDataNumber(int32_t v) { baseDataNumber_ = v; }
    const std::string& tableName() const { return tableName_; }
    void setTableName(const std::string& v) { tableName_ = v; }
    // The name of the key column.
    const std::string& itemID() const { return itemID_; }
    void setItemID(const std::string& v) { itemID_ = v; }

protected:
    // The properties as late-bound callers see them (after a class's own members).
    template <class T, class Builder>
    static void describeProperties(Builder& c) {
        using NumberGet = int32_t (T::*)() const;
        using NumberLet = void (T::*)(int32_t);
        using TextGet = const std::string& (T::*)() const;
        using TextLet = void (T::*)(const std::string&);
        c.property("AccessObjectID", NumberGet(&T::accessObjectID), NumberLet(&T::setAccessObjectID));
        c.property("AccessObjectType", NumberGet(&T::accessObjectType), NumberLet(&T::setAccessObjectType));
        c.property("BaseDataName", TextGet(&T::baseDataName), TextLet(&T::setBaseDataName));
        c.property("BaseDataNumber", NumberGet(&T::baseDataNumber), NumberLet(&T::setBaseDataNumber));
        c.property("TableName", TextGet(&T::tableName), TextLet(&T::setTableName));
        c.property("ItemID", TextGet(&T::itemID), TextLet(&T::setItemID));
    }

private:
    int32_t accessObjectID_ = 0;
    int32_t accessObjectType_ = 70;
    std::string baseDataName_;
    int32_t baseDataNumber_ = 0;
    std::string tableName_;
    std::string itemID_;
};

}  // namespace QelMMCBaseData
