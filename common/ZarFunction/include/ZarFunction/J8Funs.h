#pragma once
// The helper object of the host's inventory screens ("ZarFunction.J8Funs",
// also the library's global object): bill numbers and table counters of the
// account set, inventory switches, the stock of an item in a unit, the
// period of a date, a check that an Access file opens, the host's stored
// password scrambler, and text, window and grid helpers.
//
//   ZarFunction::J8Funs funs;                   // keeps ZarGlobal's data source
//   funs.getFOperate("POS_NEGSTOCK", cn);       // -1 when blank, missing or failed
//   funs.getICBillNo(ZarFunction::BillOutStock, cn);
//   funs.addStrNum(text);                       // "A009" -> "A10"
//
// Database members open a connection of their own from the given
// connection's string (the stock member runs on the given one) and bind
// every value they are given; they answer a marker (-1, "" or 0) on any
// failure and leave its cause in the error object (cleared when they start),
// where the caller reads why. Window and grid members work
// late-bound on the objects they are handed (a form, a toolbar, a ledger
// grid of either object model) and pass their errors on. ExecCmd runs a
// Windows command line as the job: split by the Windows rules, no shell,
// waits; error 53 when it cannot start. Nothing here shows a message.
#include <cstdint>
#include <memory>
#include <string>

#include "ZarFunction/Enums.h"
#include "ado/Connection.h"
#include "automation/ClassInfo.h"

namespace ZarFunction {

class J8Funs : public automation::Object {
public:
    // The user number GeneratePwd scrambles with when none is given.
    static constexpr int16_t DefaultPasswordUser = 0x2A5C;

    // Keeps ZarGlobal's data source (ClsGlobal.Monitor, possibly none) and
    // reads the Windows folders; a failure reading the monitor fails here.
    J8Funs();
    const automation::ClassInfo& classInfo() const override;

    // Text helpers.
    std::string addStrNum(std::string& str);
    static bool isNull(const automation::Variant& v);
    automation::Variant cNulls(const automation::Variant& v,
                               const automation::Variant& d = automation::Variant::missing());
    std::string getString(const std::string& str, std::optional<int16_t> place = {},
                          std::optional<std::string> sep = {});
    std::string makeComString(const std::string& first, const std::string& last);
    std::string getComString(const std::string& comString);
    std::string getFullPathName(const std::string& path);
    bool isIncludeChinese(const std::string& text);
    std::string getLocalComputerName();
    // 64 bytes (1 to 64) in a Variant, or "" when a name or password is too long.
    automation::Variant generatePwd(const std::string& user, const std::string& password,
                                    std::optional<int16_t> userNumber = {});

    // Database helpers.
    int32_t getFOperate(const std::string& key, const std::shared_ptr<ado::Connection>& connection);
    int32_t getFOperateNew(const std::string& key, const std::shared_ptr<ado::Connection>& connection,
                           std::string& fid);
    std::string getICBillNo(int32_t billType, const std::shared_ptr<ado::Connection>& connection);
    int32_t getICMaxNum(const std::string& tableName, const std::shared_ptr<ado::Connection>& connection);
    int16_t periodFromDate(automation::Date date, const std::shared_ptr<ado::Connection>& connection);
    double getStockNumberByID(const std::string& brNo, const std::string& stockId, const std::string& itemId,
                              const std::string& unitId, const std::shared_ptr<ado::Connection>& connection);
    automation::Variant openAccessDSN(const std::string& pathName, std::optional<bool> returnAsString = {});

    // Process, window and grid helpers.
    void execCmd(const std::string& commandLine);
    void centerForm(const automation::ObjectPtr& form);
    void setWindowOnTop(const automation::ObjectPtr& form, bool onTop, std::optional<int32_t> x = {},
                        std::optional<int32_t> y = {}, std::optional<int32_t> cx = {}, std::optional<int32_t> cy = {});
    void setToolBarLable(const automation::ObjectPtr& toolbar, bool showLabel);
    std::string mergeRowData(const automation::ObjectPtr& grid, int32_t row, const std::string& rowData);
    std::string mergeRowDataV5(const automation::ObjectPtr& grid, int32_t row, const std::string& rowData);

    const std::string& appSystemPath() const { return appSystemPath_; }
    const std::string& winPath() const { return winPath_; }
    const std::string& winSysPath() const { return winSysPath_; }

private:
    automation::ObjectPtr dataSource_;
    std::string appSystemPath_;
    std::string winPath_ = "C:\\";
    std::string winSysPath_ = "C:\\";
};

}  // namespace ZarFunction
