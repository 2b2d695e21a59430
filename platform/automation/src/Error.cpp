/*
 * Turns error numbers into exceptions and keeps the latest raised error per thread. Both raise
 * functions copy the error into the thread's ErrObject and then throw it, so a catch block can
 * read the details from the exception or from Err(). ErrObject::reraise goes the other way and
 * builds a new exception from the stored state.
 */
#include "automation/Error.h"

#include <unordered_map>

namespace automation {

// A number without an entry gets the general text instead of an empty one: 11 gives "Division by
// zero", 1000 gives the fallback.
std::string runtimeErrorText(int32_t number) {
    // Built once, on the first call, and only read afterwards, so threads can share it without a
    // lock.
    static const std::unordered_map<int32_t, const char*> texts = {
        {3, "Return without GoSub"},
        {5, "Invalid procedure call or argument"},
        {6, "Overflow"},
        {7, "Out of memory"},
        {9, "Subscript out of range"},
        {10, "This array is fixed or temporarily locked"},
        {11, "Division by zero"},
        {13, "Type mismatch"},
        {14, "Out of string space"},
        {28, "Out of stack space"},
        {35, "Sub or Function not defined"},
        {48, "Error in loading DLL"},
        {51, "Internal error"},
        {52, "Bad file name or number"},
        {53, "File not found"},
        {54, "Bad file mode"},
        {55, "File already open"},
        {57, "Device I/O error"},
        {58, "File already exists"},
        {61, "Disk full"},
        {62, "Input past end of file"},
        {67, "Too many files"},
        {68, "Device unavailable"},
        {70, "Permission denied"},
        {71, "Disk not ready"},
        {74, "Can't rename with different drive"},
        {75, "Path/File access error"},
        {76, "Path not found"},
        {91, "Object variable or With block variable not set"},
        {92, "For loop not initialized"},
        {93, "Invalid pattern string"},
        {94, "Invalid use of Null"},
        {380, "Invalid property value"},
        {381, "Invalid property array index"},
        {424, "Object required"},
        {429, "ActiveX component can't create object"},
        {430, "Class does not support Automation or does not support expected interface"},
        {438, "Object doesn't support this property or method"},
        {440, "Automation error"},
        {448, "Named argument not found"},
        {449, "Argument not optional"},
        {450, "Wrong number of arguments or invalid property assignment"},
        {451, "Property let procedure not defined and property get procedure did not return an object"},
        {457, "This key is already associated with an element of this collection"},
        {458, "Variable uses an Automation type not supported in Visual Basic"},
        {3021,
         "Either BOF or EOF is True, or the current record has been deleted. Requested operation requires a "
         "current record."},
        {3265, "Item cannot be found in the collection corresponding to the requested name or ordinal."},
        {3704, "Operation is not allowed when the object is closed."},
        {3705, "Operation is not allowed when the object is open."},
    };
    auto it = texts.find(number);
    return it != texts.end() ? it->second : "Application-defined or object-defined error";
}

namespace {
// Number 11 from source "Calc" reads "Division by zero (Calc) [11]"; without a source the
// bracketed name is left out.
std::string whatText(int32_t number, const std::string& source, const std::string& description) {
    std::string w = description;
    if (!source.empty()) w += " (" + source + ")";
    w += " [" + std::to_string(number) + "]";
    return w;
}
}  // namespace

// The base class is initialised before the members, so whatText reads source and description
// before they are moved from.
AutomationError::AutomationError(int32_t number, std::string source, std::string description, std::string helpFile,
                                 int32_t helpContext)
    : std::runtime_error(whatText(number, source, description)),
      number_(number),
      source_(std::move(source)),
      description_(std::move(description)),
      helpFile_(std::move(helpFile)),
      helpContext_(helpContext) {}

// An empty description is replaced by the standard text for the number. The other overload passes
// its error on as it stands, even with an empty description.
void raise(int32_t number, std::string_view source, std::string_view description) {
    std::string desc = description.empty() ? runtimeErrorText(number) : std::string(description);
    AutomationError e(number, std::string(source), std::move(desc));
    // Err() has to be filled before the throw, as nothing after the throw runs.
    Err().set(e);
    throw e;
}

// Throws a copy typed as AutomationError: what a derived class adds is lost.
void raise(const AutomationError& error) {
    Err().set(error);
    throw error;
}

void ErrObject::set(const AutomationError& e) {
    state_ = ErrorState{e.number(), e.source(), e.description(), e.helpFile(), e.helpContext()};
}

// Throws directly instead of through raise, so the stored state stays as it was.
void ErrObject::reraise() const {
    throw AutomationError(state_.number, state_.source, state_.description, state_.helpFile, state_.helpContext);
}

ErrObject& Err() {
    // One object per thread, so an error on one thread cannot overwrite another's. The reference
    // must not be kept beyond the life of its thread.
    thread_local ErrObject err;
    return err;
}

}  // namespace automation
