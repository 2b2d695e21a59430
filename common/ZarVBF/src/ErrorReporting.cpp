/*
 * Turns an error into text for the user and for the log. describeError takes number, source and
 * description from an error object or a bare number, has chooseMessage pick between the
 * description, the error file and the run time's text, and builds the detail pane; showErrorDialog
 * passes the result to the one Dialog. The loadError functions read the same ErrorTable directly,
 * and writeErrorLog goes to the registered log manager or, without one, to the standard log
 * stream.
 */
#include "ZarVBF/ErrorReporting.h"
#include "KeepCallersError.h"

#include <iostream>

#include "Dialog.h"
#include "ErrorTable.h"
#include "ZarVBF/Language.h"
#include "automation/Registry.h"
#include "automation/SafeArray.h"
#include "ui/Application.h"
#include "ui/Texts.h"
#include "vb/Numbers.h"

namespace ZarVBF {

using automation::Variant;

namespace {

constexpr std::string_view PartSeparator = "^|^";
constexpr std::string_view TranslateMark = "~$~";
constexpr std::string_view Placeholder = "\\?";
constexpr int32_t ShowDescription = 5;
constexpr const char* LogManager = "ZarLog4Vb.LogManager";

// Counts matches that do not overlap. The searched text must not be empty, or the search would
// never move on.
size_t countOf(std::string_view text, std::string_view what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

// A parameter as text the way "&" joins it: Null adds nothing; a value
// without a text form adds nothing either, since the dialog must not fail.
std::string parameterText(const Variant& v) {
    if (v.isNull()) return {};
    KeepCallersError keep;
    try {
        return v.toString();
    } catch (const automation::AutomationError&) {
        return {};
    }
}

// The file's text for the number, translated; "" when the file has none or
// cannot be read (the dialog then shows the standard text).
std::string fileMessage(int32_t number) {
    KeepCallersError keep;
    try {
        std::string raw = ErrorTable::instance().rawText(number);
        return raw.empty() ? raw : translate(raw);
    } catch (const automation::AutomationError&) {
        return {};
    }
}

// Number 5 is answered with the description alone. Otherwise the file's text wins over the
// standard one, unless it has more placeholders than there are parameters; surplus parameters are
// ignored. With params absent the text is returned with its placeholders still in it.
std::string chooseMessage(int32_t number, const std::string& description,
                          const std::optional<std::vector<Variant>>& params) {
    if (number == ShowDescription) return description;
    std::string standard = automation::runtimeErrorText(number);
    std::string text = fileMessage(number);
    if (text.empty()) return standard;
    if (!params) return text;
    if (countOf(text, Placeholder) > params->size()) return standard;
    std::string result;
    size_t i = 0;
    // Finished text moves to result and is cut from text, so a "\?" inside a parameter is not
    // filled in again. "File \? missing" with "a.txt" gives "File a.txt missing".
    for (size_t at = text.find(Placeholder); at != std::string::npos; at = text.find(Placeholder)) {
        result += text.substr(0, at) + parameterText((*params)[i++]);
        text.erase(0, at + Placeholder.size());
    }
    return result + text;
}

// Unlike fileMessage this lets the table's errors through to the caller. The default text is
// returned as given, without translation, and comes before the run time's text.
std::string loadErrorStringIn(int32_t code, std::optional<std::string_view> languageId, std::string_view defaultText) {
    std::string raw = ErrorTable::instance().rawText(code);
    if (!raw.empty()) return languageId ? translateTo(raw, *languageId) : translate(raw);
    if (!defaultText.empty()) return std::string(defaultText);
    return automation::runtimeErrorText(code);
}

}  // namespace

std::string loadErrorString(int32_t code, std::string_view defaultText) {
    return loadErrorStringIn(code, std::nullopt, defaultText);
}

std::string loadErrorStringEx(int32_t code, std::string_view languageId, std::string_view defaultText) {
    return loadErrorStringIn(code, languageId, defaultText);
}

std::string loadString(int32_t id) { return ErrorTable::instance().rawText(id); }

// Separators are dropped and only marked parts are translated: "~$~A^|^: 7" gives the translation
// of "A" followed by ": 7". Text without a separator is handled as one part.
std::string expandTextParts(std::string_view text) {
    std::string out;
    size_t start = 0;
    for (;;) {
        size_t end = text.find(PartSeparator, start);
        std::string_view part =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (part.substr(0, TranslateMark.size()) == TranslateMark) out += translate(part.substr(TranslateMark.size()));
        else out += part;
        if (end == std::string_view::npos) return out;
        start = end + PartSeparator.size();
    }
}

ErrorDisplay describeError(const Variant& errObj, const std::optional<std::vector<Variant>>& params) {
    ErrorDisplay d;
    int32_t fullNumber = 0;
    if (errObj.isObject()) {
        automation::Object& e = automation::objectOf(errObj);
        fullNumber = e.get("Number").toLong();
        // Only the low 16 bits are shown and looked up, so 0x800400C9 becomes 201; the full number
        // is kept for failureWording.
        d.number = fullNumber & 0xFFFF;
        d.description = e.get("Description").toString();
        d.source = e.get("Source").toString();
        if (d.description.find(PartSeparator) != std::string::npos) d.description = expandTextParts(d.description);
    } else {
        int32_t n = errObj.isError() ? std::get<automation::ErrorValue>(errObj.storage()).code : errObj.toLong();
        d.number = n & 0xFFFF;
    }
    d.message = chooseMessage(d.number, d.description, params);
    // A number that neither the file nor the run time knows, a description
    // shown as it stands and the run time's own text are told by the one
    // wording of failures: the cause, or the caller's own sentence, or that
    // the step failed unforeseen. The clerk never reads only that some error
    // happened, nor the run time's English; the detail pane keeps its words.
    const bool unknown = d.message == automation::runtimeErrorText(-1) && !d.description.empty();
    if (unknown || d.number == ShowDescription || d.message == automation::runtimeErrorText(d.number)) {
        const std::string own = d.description.empty() ? d.message : d.description;
        const std::string told = ui::failureWording({fullNumber, d.source, own, {}, 0});
        // Only the first line of the wording becomes the message; without a line break, find gives
        // npos and substr keeps it all.
        d.message = told.substr(0, told.find('\n'));
        // The text that was replaced is kept as the description, so that it still appears in the
        // detail pane.
        if (d.description.empty() && d.message != own) d.description = own;
    }
    // For 201 the label is followed by "201(C9H)".
    d.detail = translate("错误代码:") + std::to_string(d.number) + "(" + vb::Hex(d.number) + "H)";
    if (!d.source.empty()) d.detail += "\r\nSource  :" + d.source;
    // A description that already serves as the message is not shown twice.
    if (d.description != d.message) d.detail += "\r\nDetail  :" + d.description;
    return d;
}

void showErrorDialog(const Variant& errObj, const std::optional<std::vector<Variant>>& params) {
    ErrorDisplay d = describeError(errObj, params);
    ui::defaultInstance<Dialog>()->showError(d.message, d.detail);
}

void writeErrorLog(const Variant& errObj, std::string_view place) {
    // A place that starts with "[" is taken to name its origin already; "Main" becomes
    // "[ZarVBF]Main".
    std::string at = !place.empty() && place.front() == '[' ? std::string(place) : "[ZarVBF]" + std::string(place);
    if (!automation::Registry::instance().contains(LogManager)) {
        std::string what;
        KeepCallersError keep;
        try {
            if (errObj.isObject()) {
                automation::Object& e = automation::objectOf(errObj);
                what = std::to_string(e.get("Number").toLong()) + " " + e.get("Source").toString() + ": " +
                       e.get("Description").toString();
            } else {
                what = errObj.toString();
            }
        } catch (const automation::AutomationError& failure) {
            // If the error object cannot be read, the reason for that is logged in its place, so a
            // line is written either way.
            what = failure.description();
        }
        std::clog << at << " " << what << std::endl;
        return;
    }
    Variant logger = automation::CreateObject(LogManager)->call("GetLogger");
    // Arguments passed by reference need variables of their own; errObj is const and stays
    // untouched.
    Variant error = errObj;
    Variant where(at);
    automation::objectOf(logger).call("LogError", automation::byRef(error), automation::byRef(where));
}

std::vector<std::filesystem::path> errorFileFolders() { return ErrorTable::instance().folders(); }

void useErrorFileFolders(std::vector<std::filesystem::path> folders) {
    ErrorTable::instance().useFolders(std::move(folders));
}

}  // namespace ZarVBF
