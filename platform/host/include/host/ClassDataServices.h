#pragma once
// The host's class-data services and application connections, running the
// components' T-SQL on the login's account set.
//
// "QelMClass.ClassInfo":      GetData(PropsString, Sql) -> the recordset of
//                             the last result set the text returns
// "QelMClass.ClassUpdate":    SaveItem(PropsString, Sql) -> True; the text
//                             runs as one batch, all or nothing, and a
//                             failure raises the database's error
// "QelMAppConnection.AppConnection" (also "ZarMAppConnection.AppConnection"):
//                             Execute(PropsString, Sql) -> recordset
// "QelConnection.AppConnection":
//                             Execute(Sql) -> recordset, on the account set
//                             of this process's login
// The recordsets are client-side and stay readable after the connection closes.
#include <memory>
#include <string>

#include "automation/ClassInfo.h"

namespace host {

class ClassInfoService : public automation::Object {
public:
    automation::Variant getData(const std::string& propsString, const std::string& sql);
    const automation::ClassInfo& classInfo() const override;
};

class ClassUpdateService : public automation::Object {
public:
    bool saveItem(const std::string& propsString, const std::string& sql);
    const automation::ClassInfo& classInfo() const override;
};

class MAppConnection : public automation::Object {
public:
    automation::Variant execute(const std::string& propsString, const std::string& sql);
    const automation::ClassInfo& classInfo() const override;
};

class AppConnection : public automation::Object {
public:
    automation::Variant execute(const std::string& sql);
    const automation::ClassInfo& classInfo() const override;
};

void registerClassDataServices();

}  // namespace host
