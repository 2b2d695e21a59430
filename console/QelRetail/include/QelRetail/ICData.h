#pragma once
// Inventory-control facts ("QelRetail.ICData"): the system's name and ids,
// the current period, whether the start period is past, whether stock or
// order bills exist, whether inventory control has been started, the audit
// choice, the button set and the database time-out flag. Settings are read
// through the host application connection ("QelConnection.AppConnection");
// the rest is asked of the host system service ("QelMSystem.System"), and
// some answers are cached in the host main object's cache (category "IC").
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "ZarFunction/Btns.h"
#include "automation/ClassInfo.h"

namespace QelRetail {

class ICData : public automation::Object {
public:
    static constexpr const char* SystemNameText = "零售管理系统";

    ICData();
    const automation::ClassInfo& classInfo() const override;

    // Public fields.
    int32_t userID = 0;
    std::string userName;
    std::string localComputerName;
    bool bShowCommond = false;
    automation::ObjectPtr remoteConnection;

    // The start year or period is past (shows a message and answers false
    // when the settings cannot be read).
    bool checkYearPeriod();
    // Stock bills, purchase or sales orders exist.
    bool existBills();
    // Asks (or takes from the host cache) whether inventory control has been
    // started; read the answer with isStarted(). Always answers false.
    bool getISStarted();
    bool isDisCivilExportSale();
    bool isNullPeriodDates(const std::string& sMsg = {});
    bool isStarted() const { return started_; }
    bool setStarted(bool v = false);

    int16_t auditChoice();
    std::string currentPeriod();
    // The button set, read from the system service once per object; nullptr
    // when reading it failed.
    std::shared_ptr<ZarFunction::Btns> iniBtns();
    bool isTimeOutDB();
    void setTimeOutDB(bool v);
    std::string subSystemID() const { return "cg"; }
    std::string systemID() const { return "0000"; }
    std::string systemName() const { return SystemNameText; }

private:
    // Late-bound faces of the public fields.
    int32_t getUserID() const { return userID; }
    void letUserID(int32_t v) { userID = v; }
    std::string getUserName() const { return userName; }
    void letUserName(const std::string& v) { userName = v; }
    std::string getLocalComputerName() const { return localComputerName; }
    void letLocalComputerName(const std::string& v) { localComputerName = v; }
    bool getShowCommond() const { return bShowCommond; }
    void letShowCommond(bool v) { bShowCommond = v; }
    automation::ObjectPtr getRemoteConnection() const { return remoteConnection; }
    void setRemoteConnection(const automation::ObjectPtr& v) { remoteConnection = v; }
    bool isNullPeriodDatesMember(const std::optional<std::string>& sMsg) {
        return isNullPeriodDates(sMsg.value_or(""));
    }
    bool setStartedMember(const std::optional<bool>& v) { return setStarted(v.value_or(false)); }

    // The first field of the first row of a settings query.
    automation::Variant firstValue(const std::string& sql);
    bool started_ = false;
    std::shared_ptr<ZarFunction::Btns> btns_;
};

// A new ICData with the login's user (from the host cache, or parsed from
// the login properties and then cached), which becomes the process's
// current one. Errors (no "UserID" in the login) go to the caller.
std::shared_ptr<ICData> getICData();
// The one getICData() made last.
std::shared_ptr<ICData> currentICData();

}  // namespace QelRetail
