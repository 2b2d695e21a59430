/*
 * Holds one command parameter: its description and a value kept as a Variant until it is needed.
 * On the way to the database storedValue converts that value by the declared type and checks its
 * length; on the way back receive turns the database value into a Variant again. The direction
 * predicates tell which ways apply.
 */
#include "ado/Parameter.h"

#include "ErrorSources.h"
#include "ado/Constants.h"
#include "ado/ErrorNumbers.h"
#include "ado/FieldInfo.h"
#include "automation/ClassInfo.h"
#include "automation/SafeArray.h"
#include "sqldb/Text.h"

namespace ado {

namespace {

bool isVariableText(int32_t t) {
    return t == adChar || t == adWChar || t == adVarChar || t == adVarWChar || t == adBSTR;
}
}  // namespace

Parameter::Parameter(std::string name, int32_t type, int32_t direction, int32_t size, automation::Variant value)
    : name_(std::move(name)), type_(type), size_(size), value_(std::move(value)) {
    // Direction goes through the setter so that one out of range is refused here too. A value that
    // was left out then becomes an empty Variant.
    setDirection(direction);
    if (value_.isMissing()) value_ = automation::Variant();
}

void Parameter::setDirection(int32_t direction) {
    if (direction < adParamUnknown || direction > adParamReturnValue) raiseAdo(err::InvalidArgument, kParameterSource);
    direction_ = direction;
}

void Parameter::setSize(int32_t size) {
    if (size < 0) raiseAdo(err::InvalidArgument, kParameterSource);
    size_ = size;
}

void Parameter::setValue(const automation::Variant& value) { value_ = value.isObject() ? value.value() : value; }

void Parameter::appendChunk(const automation::Variant& data) {
    // The first chunk is kept with its own type; later ones are joined as text, so "ab" followed
    // by "cd" gives "abcd".
    if (value_.isEmptyOrNull()) value_ = data;
    else value_ = automation::Variant(value_.toString() + data.toString());
}

bool Parameter::isInput() const {
    // An unknown direction counts as input, so a parameter with no declared direction still
    // supplies its value.
    return direction_ == adParamInput || direction_ == adParamInputOutput || direction_ == adParamUnknown;
}
bool Parameter::isOutput() const { return direction_ == adParamOutput || direction_ == adParamInputOutput; }
bool Parameter::isReturnValue() const { return direction_ == adParamReturnValue; }

sqldb::Value Parameter::storedValue() const {
    sqldb::Value v;
    try {
        v = storeValue(value_, type_);
    } catch (const automation::AutomationError& e) {
        // Only a conversion failure is raised again, with the parameter's name added; other errors
        // pass through unchanged.
        if (e.number() != err::DataConversion) throw;
        raiseAdo(err::DataConversion, kParameterSource,
                 std::string(adoErrorText(err::DataConversion)) + " (parameter " + name_ + ")");
    }
    // A size of 0 sets no limit. With size 3, a text of length 4 is refused rather than cut.
    if (v.isText() && isVariableText(type_) && size_ > 0 && sqldb::utf8Length(v.text()) > static_cast<size_t>(size_))
        raiseAdo(err::DataConversion, kParameterSource,
                 "The value of parameter " + (name_.empty() ? std::string("?") : name_) + " is longer than its size " +
                     std::to_string(size_) + ".");
    return v;
}

void Parameter::receive(const sqldb::Value& value) { value_ = readValue(value, readingOf(type_), scale_); }

const automation::ClassInfo& Parameter::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<Parameter>("Parameter", [](auto& c) {
        c.property("Value", &Parameter::value, &Parameter::setValue).asDefault();
        c.property("Name", &Parameter::name, &Parameter::setName);
        c.property("Type", &Parameter::type, &Parameter::setType);
        c.property("Direction", &Parameter::direction, &Parameter::setDirection);
        c.property("Size", &Parameter::size, &Parameter::setSize);
        c.property("Precision", &Parameter::precision, &Parameter::setPrecision);
        c.property("NumericScale", &Parameter::numericScale, &Parameter::setNumericScale);
        c.property("Attributes", &Parameter::attributes, &Parameter::setAttributes);
        c.method("AppendChunk", &Parameter::appendChunk);
    });
    return info;
}

}  // namespace ado
