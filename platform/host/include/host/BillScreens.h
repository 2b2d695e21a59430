#pragma once
// The host's single-class bills.
//
// "ZarClassTpl.DataSrv": the template of a class type (ICClassType):
//   ClassTypeID                      the class type
//   ClassType(Attribute) -> text     "FTableName" or "FName" of the type
//   GetNewBaseItemList(Flag, TopN, Condition, [Order]) -> recordset of the
//                                    type's records (FItemID, FNumber, FName)
// "ZarSingleClassBill.ClassInfoManager": the bill window, a host screen:
//   BillViewMode, DataSrv, ParentID; Show records which bill was asked for
//   and tells the user (see HostScreens.h).
#include <cstdint>
#include <string>

#include "automation/ClassInfo.h"

namespace host {

class ClassTemplate : public automation::Object {
public:
    int32_t classTypeID() const { return classTypeId_; }
    void setClassTypeID(int32_t v) { classTypeId_ = v; }
    std::string classType(const std::string& attribute);
    automation::ObjectPtr getNewBaseItemList(const automation::Variant& flag, int32_t topN,
                                             const std::string& condition, const automation::Variant& order);
    const automation::ClassInfo& classInfo() const override;

private:
    int32_t classTypeId_ = 0;
};

class SingleClassBill : public automation::Object {
public:
    int32_t billViewMode() const { return viewMode_; }
    void setBillViewMode(int32_t v) { viewMode_ = v; }
    automation::ObjectPtr dataSrv() const { return dataSrv_; }
    void setDataSrv(const automation::ObjectPtr& v) { dataSrv_ = v; }
    int32_t parentID() const { return parentId_; }
    void setParentID(int32_t v) { parentId_ = v; }
    void show();
    const automation::ClassInfo& classInfo() const override;

private:
    int32_t viewMode_ = 0;
    automation::ObjectPtr dataSrv_;
    int32_t parentId_ = 0;
};

void registerBillScreens();

}  // namespace host
