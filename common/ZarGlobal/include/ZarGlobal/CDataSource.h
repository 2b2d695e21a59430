#pragma once
// The process's data source. It keeps the login properties of the current
// login and refuses a second account set; hands out connections to the
// account set through the transaction state of the running call; lets the
// running unit of work be marked complete or failed; learns once what the
// provider can do and which procedures the account set offers; maps ADO data
// types to column types through t_DataTypeInfo; turns a connection's errors
// into one error; and keeps the process's shared values.
//
// It is also the object factory's call monitor: the calls into objects that
// declare a TransMode are reported to it, and it turns them into units of
// work. A unit's transaction begins at its first connection request and ends
// when the call that opened the unit leaves: committed when the last mark was
// SetComplete, rolled back otherwise (also when that call leaves by an error).
#include <memory>
#include <string>
#include <vector>

#include "ZarGlobal/CParse.h"
#include "ZarGlobal/SharedPropertyGroupManager.h"
#include "ZarGlobal/UnitConnection.h"
#include "automation/ClassInfo.h"
#include "host/IDataSource.h"
#include "host/IObjMonitor.h"
#include "host/TransMode.h"

namespace ZarGlobal {

struct DataTypeRow;
class TransactionState;
class WriterSlot;

class CDataSource : public automation::Object, public host::IObjMonitor, public host::IDataSource {
public:
    CDataSource();
    ~CDataSource() override;
    const automation::ClassInfo& classInfo() const override;

    // ---- login properties ----------------------------------------------------
    // Takes the login properties string: the first one is parsed into the
    // current state; the same text again changes nothing; another text with
    // the same connection string replaces the properties; another connection
    // string raises error 100 "多账套操作现在还不支持".
    void setDsn(const std::string& loginProperties) override;
    // Closes the current state's connection and forgets its login properties.
    void changeDsn();
    // The current state's login properties; null before SetDsn.
    std::shared_ptr<CParse> parse() const;
    // These four raise 91 before SetDsn.
    std::string connectString() const override;
    std::string propsString() const;
    std::string dbmsName() const;  // as the login string states it
    bool isOracle() const;

    // ---- units of work ---------------------------------------------------------
    void setAbort() override;
    void setComplete() override;
    void setDirtyRead(bool dirty);
    // The current state's connection: client cursor, server cursor, and one
    // that reads without waiting on writers (see TransactionState).
    automation::ObjectPtr connectionObject();
    automation::ObjectPtr connectionSrvObject();
    automation::ObjectPtr unCommittedConnectionObject();
    std::shared_ptr<ado::Connection> connection() override;
    std::shared_ptr<ado::Connection> connectionSrv();
    // On SQLite a reader never waits for a writer (the files use WAL), so
    // this is the state's own connection, prepared for client cursors: it
    // sees the unit's own changes and what other connections committed.
    std::shared_ptr<ado::Connection> unCommittedConnection();
    std::shared_ptr<ado::Connection> readConnection() override { return unCommittedConnection(); }
    std::shared_ptr<host::IParseObject> parseObject() const override { return parse(); }

    // ---- provider facts and procedures -------------------------------------------
    // Read once from the account set (a connection of its own) and kept for
    // the life of the data source; while that fails they read as empty
    // text, False or 0, and the next request tries again.
    std::string dbmsVersion();
    bool multipleResults();
    bool likeEscapeClause();
    bool ief();
    int32_t numericFunctions();
    int32_t stringFunctions();
    int32_t systemFunctions();
    int32_t dateTimeFunctions();
    // Whether t_SupportedProc lists the procedure; the database's error when
    // it cannot be read.
    bool procSupported(const std::string& procName) override;

    // ---- data types ------------------------------------------------------------------
    // From t_DataTypeInfo, read whole at the first request for a type not yet
    // known; a type the table lacks fails the call.
    void loadDataTypeInfo();
    int16_t getBindType(int32_t dataType);
    int16_t getActualType(int32_t dataType, int32_t& precision, int16_t& scale, int32_t& actualSize,
                          int16_t& bindType) override;
    std::string getTypeName(int32_t dataType, int32_t& precision, int16_t& scale, int16_t& actualType,
                            int32_t& actualSize, int16_t& bindType);

    // ---- errors of a connection ------------------------------------------------------
    // Whether the connection's error list holds an error that the error judge
    // ("ZarErrorHandle.CheckADOError") counts; with raiseError, raises it
    // with every error of the list in its description.
    bool hasADOError(ado::Connection& connection, bool raiseError) override;

    // ---- shared values -----------------------------------------------------------
    bool existShareProperty(const std::string& name) const;
    // An absent name is stored as Empty first.
    automation::Variant getShareProperty(const std::string& name);
    void setShareProperty(const std::string& name, const automation::Variant& value);
    std::shared_ptr<SharedPropertyGroupManager> sharePropertyGroupManager() const { return groups_; }

    // ---- call monitor ------------------------------------------------------------
    bool isMonitor(automation::Object& obj) override;
    void methodEnter(automation::Object& target, std::string_view member) override;
    void methodLeave(automation::Object& target, std::string_view member, bool failed) override;
    int16_t callDepth() const { return callDepth_; }

    // Where new states get their connections (ADO connections unless replaced).
    void setConnectionFactory(UnitConnectionFactory factory) { *factory_ = std::move(factory); }

private:
    void createState(host::TransMode mode);
    void finishState();
    std::shared_ptr<TransactionState> findReusableState() const;
    std::shared_ptr<TransactionState> newState() const;
    const CParse& requireParse(const char* member) const;
    automation::Variant providerFact(const std::string& name, bool raiseError);
    bool connectDataSource(bool raiseError);
    DataTypeRow dataTypeRow(int32_t dataType);

    // Late-bound forms with optional by-reference arguments.
    automation::Variant getActualTypeLate(int32_t dataType, automation::Variant& precision, automation::Variant& scale,
                                          automation::Variant& actualSize, automation::Variant& bindType);
    automation::Variant getTypeNameLate(int32_t dataType, automation::Variant& precision, automation::Variant& scale,
                                        automation::Variant& actualType, automation::Variant& actualSize,
                                        automation::Variant& bindType);
    bool hasADOErrorLate(const automation::Variant& connection, automation::Variant& raiseError);

    std::shared_ptr<UnitConnectionFactory> factory_;
    std::shared_ptr<WriterSlot> writer_;
    std::shared_ptr<lumo::Dictionary> shared_;  // the shared values, name to value
    std::shared_ptr<SharedPropertyGroupManager> groups_;

    int16_t callDepth_ = 0;
    std::vector<std::shared_ptr<TransactionState>> active_;  // bottom first
    std::vector<std::shared_ptr<TransactionState>> parked_;
    std::shared_ptr<TransactionState> current_;
};

}  // namespace ZarGlobal
