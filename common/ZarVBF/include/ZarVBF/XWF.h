#pragma once
// The helper-function object of every user-interface component: message
// boxes (Alert, Confirm), the error dialog (HandleError), the two input
// dialogs (InputString, InputNumber), and helpers for files, windows, list
// and text controls, text layout and number checks. It keeps no state:
// every member works on process-wide modules (the language, the error
// strings, the shared OvpSystems list). Every message box and dialog goes
// through the dialog host of the user-interface layer, so a test script or
// the person at the terminal answers it.
//
// C++ callers use the typed members:
//
//   auto& xwf = ZarVBF::XWF::global();
//   xwf.alert("请输入会员卡号");
//   if (!xwf.confirm("是否删除?")) return;
//   try { ... } catch (const automation::AutomationError& e) { xwf.handleError(e); }
//   Variant name("1001");
//   if (xwf.inputString("会员卡", "卡号", name, 20)) use(name.toString());
//
// Late-bound callers ("ZarVBF.XWF") see the members under their VB names, in
// the order of the interface.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ZarVBF/OvpSystems.h"
#include "automation/ClassInfo.h"
#include "automation/Error.h"

namespace ZarVBF {

class XWF : public automation::Object {
public:
    // The instance for callers that do not create one (XWF is an
    // application object); any instance behaves the same.
    static XWF& global();
    static std::shared_ptr<XWF> create() { return std::make_shared<XWF>(); }

    const automation::ClassInfo& classInfo() const override;

    // Message boxes, titled "信息提示" (translated).
    void alert(std::string_view msg);
    bool confirm(std::string_view msg, bool defaultYes = false);

    // The error dialog for a caught error; each "\?" of the message is filled
    // from `params` in order. Never raises on account of the error strings.
    void handleError(const automation::AutomationError& error, const std::vector<automation::Variant>& params = {});
    void handleError(const automation::ErrorState& error, const std::vector<automation::Variant>& params = {});
    // `errObj`: an object with Number, Description and Source, or an error
    // number; `params`: an array (or Empty for none).
    void handleError(const automation::Variant& errObj, const automation::Variant& params);

    // Input dialogs: true when the user confirmed; `v` then holds the text
    // (InputString) or the number as a Double (InputNumber) and is left
    // alone otherwise. Error 94/13 for a starting value without a text form.
    bool inputString(std::string_view title, std::string_view name, automation::Variant& v, int32_t maxLength = 0);
    bool inputNumber(std::string_view title, std::string_view name, automation::Variant& v);

    // Files and paths.
    bool fileExists(std::string_view path);
    std::string fileMainName(std::string_view filename);
    std::string getFileTitle(std::string_view file);
    std::string getDataPath(std::string_view fallback);
    bool createPath(std::string_view path);

    // Text and numbers.
    std::string fixedReal(std::string_view s, int32_t realLen, int32_t deciLen);
    std::string fixedString(std::string_view s, int32_t n);
    std::string fixedStringR(std::string_view s, int32_t n);
    bool isEmptyStr(const automation::Variant& st);
    bool isFraction(double n);
    bool isValidID(std::string_view id, int32_t maxLength = 0, bool includeDoubleChar = false);
    bool isValidItemID(std::string_view id, int32_t maxLength = 0, bool includeDoubleChar = false);
    bool rangeError(const automation::Variant& v, double low, double high);
    automation::Currency roundCurrency(automation::Currency amount);
    // From the KeyPress of an edit box: keeps its text a number in range.
    void formatDecimal(automation::Object& ctl, int& keyAscii, double dblMax, double dblMin, int32_t decPlaces = 10);

    // Error strings.
    std::string loadErrorString(int32_t errCode);
    std::string loadErrorStringEx(int32_t errCode, std::string_view languageId);
    std::string loadString(int32_t id);

    // Windows and controls.
    int32_t getParentWindow(int32_t hWnd);
    void setOwnerWindow(int32_t hWndChild, int32_t hWndParent);
    void setParent(int32_t hWndChild, int32_t hWndParent);
    void setTopWindow(int32_t hWnd);
    bool isTextReadOnly(const automation::ObjectPtr& txt);
    void popupMenu(automation::Object& band);
    void selectCtrl(automation::Object& ctl);
    int32_t selectItemData(automation::Object& lst, int32_t data, bool selectControl = true, int32_t fallback = -1);
    int32_t selectItemName(automation::Object& lst, std::string_view name, bool selectControl = true,
                           int32_t fallback = -1);
    void setMaxLength(automation::Object& form);

    std::shared_ptr<ZarVBF::OvpSystems> ovpSystems();
    bool isDebuging() const { return false; }
};

}  // namespace ZarVBF
