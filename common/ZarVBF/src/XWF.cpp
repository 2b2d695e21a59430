/*
 * Offers the library's helpers as the members of one object, for C++ callers and for late-bound
 * ones. The members mostly hand their arguments on to free functions of the ZarVBF namespace and
 * keep no state of their own here. classInfo publishes them by name: simple signatures are bound
 * directly, while raw entries unpack the arguments by hand where some are optional, are objects or
 * carry a result back. A change to a member's arguments or defaults therefore has to be made in
 * its raw entry too.
 */
#include "ZarVBF/XWF.h"

#include <optional>

#include "ControlHelpers.h"
#include "DecimalKeyFilter.h"
#include "FileHelpers.h"
#include "InputDialogs.h"
#include "MessageBoxes.h"
#include "TextHelpers.h"
#include "ZarVBF/CaughtError.h"
#include "ZarVBF/ErrorReporting.h"
#include "automation/SafeArray.h"

namespace ZarVBF {

using automation::Variant;

namespace {

// The parameters of a late-bound HandleError: the array's elements from
// index 0 up (an array that starts above 0 has none at 0), Empty for none,
// any other value as the only one.
std::vector<Variant> parameterList(const Variant& params) {
    std::vector<Variant> list;
    // A missing argument is treated as Empty and so gives an empty list.
    Variant p = params.isMissing() ? Variant() : params;
    if (p.isArray()) {
        const auto& a = *p.arr();
        // An array with more than one dimension gives no parameters. With bounds -1 to 2, elements
        // 0, 1 and 2 are taken.
        if (a.dimensions() == 1)
            for (int32_t i = 0; i >= a.lbound() && i <= a.ubound(); ++i) list.push_back(a.at(i));
    } else if (!p.isEmpty()) {
        list.push_back(p);
    }
    return list;
}

}  // namespace

// Created on the first call and held by the static pointer, so the reference stays valid until the
// program's statics are destroyed.
XWF& XWF::global() {
    static std::shared_ptr<XWF> instance = create();
    return *instance;
}

// Messages and errors.

void XWF::alert(std::string_view msg) { ZarVBF::alert(msg); }

// The namespace must be written out, here and in the other forwarding members: inside the class
// the bare name finds the member first, which would call itself without end.
bool XWF::confirm(std::string_view msg, bool defaultYes) { return ZarVBF::confirm(msg, defaultYes); }

// The three overloads meet in showErrorDialog. This one and the next wrap the C++ error in a
// CaughtError, so that the dialog is handed an object in a Variant, as it can be by a late-bound
// caller.
void XWF::handleError(const automation::AutomationError& error, const std::vector<Variant>& params) {
    showErrorDialog(Variant(CaughtError::of(error)), params);
}

void XWF::handleError(const automation::ErrorState& error, const std::vector<Variant>& params) {
    showErrorDialog(Variant(std::make_shared<CaughtError>(error)), params);
}

// The error object goes through unchanged; only the parameters are unpacked into a list.
void XWF::handleError(const Variant& errObj, const Variant& params) { showErrorDialog(errObj, parameterList(params)); }

// v is handed on by reference, so the dialog function can both read the caller's value and replace
// it.
bool XWF::inputString(std::string_view title, std::string_view name, Variant& v, int32_t maxLength) {
    return ZarVBF::inputString(title, name, v, maxLength);
}

bool XWF::inputNumber(std::string_view title, std::string_view name, Variant& v) {
    return ZarVBF::inputNumber(title, name, v);
}

// Files.

bool XWF::fileExists(std::string_view path) { return ZarVBF::fileExists(path); }
std::string XWF::fileMainName(std::string_view filename) { return ZarVBF::fileMainName(filename); }
std::string XWF::getFileTitle(std::string_view file) { return ZarVBF::getFileTitle(file); }
std::string XWF::getDataPath(std::string_view fallback) { return ZarVBF::getDataPath(fallback); }
bool XWF::createPath(std::string_view path) { return ZarVBF::createPath(path); }

// Text and numbers.

std::string XWF::fixedReal(std::string_view s, int32_t realLen, int32_t deciLen) {
    return ZarVBF::fixedReal(s, realLen, deciLen);
}
std::string XWF::fixedString(std::string_view s, int32_t n) { return ZarVBF::fixedString(s, n); }
std::string XWF::fixedStringR(std::string_view s, int32_t n) { return ZarVBF::fixedStringR(s, n); }
bool XWF::isEmptyStr(const Variant& st) { return ZarVBF::isEmptyStr(st); }
bool XWF::isFraction(double n) { return ZarVBF::isFraction(n); }
bool XWF::isValidID(std::string_view id, int32_t maxLength, bool includeDoubleChar) {
    return ZarVBF::isValidID(id, maxLength, includeDoubleChar);
}
// The last argument is accepted but has no effect; an item ID is judged by its length and by the
// absence of an apostrophe.
bool XWF::isValidItemID(std::string_view id, int32_t maxLength, bool) { return ZarVBF::isValidItemID(id, maxLength); }
bool XWF::rangeError(const Variant& v, double low, double high) { return ZarVBF::rangeError(v, low, high); }
automation::Currency XWF::roundCurrency(automation::Currency amount) { return ZarVBF::roundCurrency(amount); }
// keyAscii is passed by reference, so the filter can change the key the caller is about to handle.
void XWF::formatDecimal(automation::Object& ctl, int& keyAscii, double dblMax, double dblMin, int32_t decPlaces) {
    ZarVBF::formatDecimal(ctl, keyAscii, dblMax, dblMin, decPlaces);
}

// Error strings.

std::string XWF::loadErrorString(int32_t errCode) { return ZarVBF::loadErrorString(errCode); }
std::string XWF::loadErrorStringEx(int32_t errCode, std::string_view languageId) {
    return ZarVBF::loadErrorStringEx(errCode, languageId);
}
std::string XWF::loadString(int32_t id) { return ZarVBF::loadString(id); }

// Windows and controls.

int32_t XWF::getParentWindow(int32_t hWnd) { return ZarVBF::getParentWindow(hWnd); }
void XWF::setOwnerWindow(int32_t hWndChild, int32_t hWndParent) { ZarVBF::setOwnerWindow(hWndChild, hWndParent); }
void XWF::setParent(int32_t hWndChild, int32_t hWndParent) { setParentWindow(hWndChild, hWndParent); }
// The headless windows have no stacking order to change.
void XWF::setTopWindow(int32_t) {}
bool XWF::isTextReadOnly(const automation::ObjectPtr& txt) { return ZarVBF::isTextReadOnly(txt); }
// The headless layer has no mouse pointer: the band opens at the origin.
void XWF::popupMenu(automation::Object& band) { band.call("TrackPopup", 0, 0); }
void XWF::selectCtrl(automation::Object& ctl) { ZarVBF::selectCtrl(ctl); }
int32_t XWF::selectItemData(automation::Object& lst, int32_t data, bool selectControl, int32_t fallback) {
    return ZarVBF::selectItemData(lst, data, selectControl, fallback);
}
int32_t XWF::selectItemName(automation::Object& lst, std::string_view name, bool selectControl, int32_t fallback) {
    return ZarVBF::selectItemName(lst, name, selectControl, fallback);
}
void XWF::setMaxLength(automation::Object& form) { ZarVBF::setMaxLength(form); }

std::shared_ptr<ZarVBF::OvpSystems> XWF::ovpSystems() { return OvpSystems::shared(); }

// Late binding: the members of _XWF in the order of the interface.
const automation::ClassInfo& XWF::classInfo() const {
    using Self = XWF;
    // Built once, on the first call, and shared by later ones.
    static const automation::ClassInfo info = automation::ClassInfo::build<XWF>("XWF", [](auto& c) {
        // Default arguments are not part of a C++ function's type, so a member pointer cannot
        // carry them. Entries whose arguments may be left out therefore use raw and repeat the
        // defaults.
        c.method("Alert", &Self::alert);
        // The two numbers are the fewest and the most arguments allowed, so a[0] can be read
        // without a test. a[1] may be absent or passed as missing, and both mean that No is the
        // default answer.
        c.raw("Confirm", 1, 2, [](Self& x, std::span<Variant> a) {
            bool yes = a.size() > 1 && !a[1].isMissing() && a[1].toBool();
            return Variant(x.confirm(a[0].toString(), yes));
        });
        c.method("FileExists", &Self::fileExists);
        c.method("FileMainName", &Self::fileMainName);
        c.raw("FixedReal", 3, 3, [](Self& x, std::span<Variant> a) {
            return Variant(x.fixedReal(a[0].toString(), a[1].toInteger(), a[2].toInteger()));
        });
        c.raw("FixedString", 2, 2,
              [](Self& x, std::span<Variant> a) { return Variant(x.fixedString(a[0].toString(), a[1].toInteger())); });
        c.raw("FixedStringR", 2, 2,
              [](Self& x, std::span<Variant> a) { return Variant(x.fixedStringR(a[0].toString(), a[1].toInteger())); });
        c.method("GetDataPath", &Self::getDataPath);
        c.method("GetFileTitle", &Self::getFileTitle);
        c.method("GetParentWindow", &Self::getParentWindow);
        // Both arguments stay Variants, because the overload for late binding sorts out arrays,
        // missing and single values itself.
        c.raw("HandleError", 2, 2, [](Self& x, std::span<Variant> a) {
            x.handleError(a[0], a[1]);
            return Variant();
        });
        // a[2] itself is passed, not a converted copy, since the number entered is returned
        // through it; the function's own result only tells how the dialog went.
        c.raw("InputNumber", 3, 3, [](Self& x, std::span<Variant> a) {
            return Variant(x.inputNumber(a[0].toString(), a[1].toString(), a[2]));
        });
        // As with InputNumber, a[2] carries the text both ways. A length limit that is left out
        // becomes 0.
        c.raw("InputString", 3, 4, [](Self& x, std::span<Variant> a) {
            int32_t maxLength = a.size() > 3 && !a[3].isMissing() ? a[3].toInteger() : 0;
            return Variant(x.inputString(a[0].toString(), a[1].toString(), a[2], maxLength));
        });
        c.method("IsEmptyStr", &Self::isEmptyStr);
        c.method("IsFraction", &Self::isFraction);
        // A value that is not an object gives False; obj() is reached only after that test.
        c.raw("IsTextReadOnly", 1, 1,
              [](Self& x, std::span<Variant> a) { return Variant(a[0].isObject() && x.isTextReadOnly(a[0].obj())); });
        c.raw("IsValidID", 1, 3, [](Self& x, std::span<Variant> a) {
            int32_t maxLength = a.size() > 1 && !a[1].isMissing() ? a[1].toInteger() : 0;
            bool doubleChar = a.size() > 2 && !a[2].isMissing() && a[2].toBool();
            return Variant(x.isValidID(a[0].toString(), maxLength, doubleChar));
        });
        // A third argument is allowed, as in the C++ member, but it is never read.
        c.raw("IsValidItemID", 1, 3, [](Self& x, std::span<Variant> a) {
            int32_t maxLength = a.size() > 1 && !a[1].isMissing() ? a[1].toInteger() : 0;
            return Variant(x.isValidItemID(a[0].toString(), maxLength));
        });
        c.method("LoadErrorString", &Self::loadErrorString);
        c.method("LoadErrorStringEx", &Self::loadErrorStringEx);
        c.method("LoadString", &Self::loadString);
        c.raw("PopupMenu", 1, 1, [](Self& x, std::span<Variant> a) {
            x.popupMenu(automation::objectOf(a[0]));
            return Variant();
        });
        // The value is left unconverted so that Null or text reaches rangeError and produces its
        // message; only the bounds are turned into numbers here.
        c.raw("RangeError", 3, 3, [](Self& x, std::span<Variant> a) {
            return Variant(x.rangeError(a[0], a[1].toDouble(), a[2].toDouble()));
        });
        c.method("RoundCurrency", &Self::roundCurrency);
        c.raw("SelectCtrl", 1, 1, [](Self& x, std::span<Variant> a) {
            x.selectCtrl(automation::objectOf(a[0]));
            return Variant();
        });
        // Shared by the two select entries, whose third and fourth arguments mean the same. Two
        // arguments give (true, -1); a third argument of False gives (false, -1). Unlike the other
        // optional flags, this one is true when left out.
        auto selectArgs = [](std::span<Variant> a) {
            bool select = a.size() < 3 || a[2].isMissing() || a[2].toBool();
            int32_t fallback = a.size() > 3 && !a[3].isMissing() ? a[3].toLong() : -1;
            return std::make_pair(select, fallback);
        };
        // selectArgs is captured by value because the entry is called long after this building
        // function has returned; a reference to the local would dangle.
        c.raw("SelectItemData", 2, 4, [selectArgs](Self& x, std::span<Variant> a) {
            auto [select, fallback] = selectArgs(a);
            return Variant(x.selectItemData(automation::objectOf(a[0]), a[1].toLong(), select, fallback));
        });
        // The item is looked up by text here, so a[1] is converted to a string, while
        // SelectItemData needs a number.
        c.raw("SelectItemName", 2, 4, [selectArgs](Self& x, std::span<Variant> a) {
            auto [select, fallback] = selectArgs(a);
            return Variant(x.selectItemName(automation::objectOf(a[0]), a[1].toString(), select, fallback));
        });
        c.raw("SetMaxLength", 1, 1, [](Self& x, std::span<Variant> a) {
            x.setMaxLength(automation::objectOf(a[0]));
            return Variant();
        });
        c.method("SetOwnerWindow", &Self::setOwnerWindow);
        c.method("SetParent", &Self::setParent);
        c.method("SetTopWindow", &Self::setTopWindow);
        c.method("OvpSystems", &Self::ovpSystems);
        c.method("CreatePath", &Self::createPath);
        // The maximum comes before the minimum, and 10 decimal places apply when the last argument
        // is left out. The key is copied into an int that the filter may change.
        c.raw("FormatDecimal", 4, 5, [](Self& x, std::span<Variant> a) {
            int key = a[1].toInteger();
            int32_t places = a.size() > 4 && !a[4].isMissing() ? a[4].toLong() : 10;
            x.formatDecimal(automation::objectOf(a[0]), key, a[2].toDouble(), a[3].toDouble(), places);
            // The key has to be written back, or the caller would go on with the original one. It
            // is narrowed to 16 bits, the size of a VB Integer.
            a[1] = Variant(static_cast<int16_t>(key));
            return Variant();
        });
        c.method("IsDebuging", &Self::isDebuging);
    });
    return info;
}

}  // namespace ZarVBF
