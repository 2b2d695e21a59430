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
#include "host/IObjMonitor.h"
#include "host/TransMode.h"

namespace ZarGlobal {

class TransactionState;
class WriterSlot;

class CDataSource : public automation::Object, public host::IObjMonitor {
public:
    CDataSource();
    ~CDataSource() override;
    const automation::ClassInfo& classInfo() const override;

    // ---- login properties ----------------------------------------------------
    // Takes the login properties string: the first one is parsed into the
    // current state; the same text again changes nothing; another text with
    // the same connection string replaces the properties; another connection
    // string raises error 100 "多账套操作现在还不支持".
    void setDsn(const std::string& loginProperties);
    // Closes the current state's connection and forgets its login properties.
    void changeDsn();
    // The current state's login properties; null before SetDsn.
    std::shared_ptr<CParse> parse() const;
    // These four raise 91 before SetDsn.
    std::string connectString() const;
    std::string propsString() const;
    std::string dbmsName() const;  // as the login string states it
    bool isOracle() const;

    // ---- units of work ---------------------------------------------------------
    void setAbort();
    void setComplete();
    void setDirtyRead(bool dirty);
    // The current state's connection: client cursor, server cursor, and one
    // that reads without waiting on writers (see TransactionState).
    automation::ObjectPtr connectionObject();
    automation::ObjectPtr connectionSrvObject();
    automation::ObjectPtr unCommittedConnectionObject();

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
