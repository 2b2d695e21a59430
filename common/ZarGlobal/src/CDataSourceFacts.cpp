// What the data source learns from the account set: the provider's facts,
// the procedures it offers and its column types.
#include "DataTypeRow.h"
#include "ZarGlobal/CDataSource.h"
#include "ado/Connection.h"
#include "ado/Constants.h"
#include "ado/Recordset.h"
#include "automation/ErrorTrap.h"
#include "lumo/Dictionary.h"

namespace ZarGlobal {

using automation::Variant;

namespace {

// A provider property's value; Empty when the provider has none.
Variant providerProperty(ado::Connection& cn, std::string_view name) {
    auto property = cn.properties()->find(name);
    return property ? property->value() : Variant();
}

}  // namespace

// Reads everything over one short-lived connection and leaves it in shared_, from where
// providerFact answers. A failure outside the single facts, such as in open or in reading
// t_SupportedProc, is thrown on with raiseError and otherwise trapped and told as false.
bool CDataSource::connectDataSource(bool raiseError) {
    try {
        const std::string connectString = requireParse("CDataSource.ConnectDataSource").conStr();
        auto cn = std::make_shared<ado::Connection>();
        cn->open(connectString, std::string(), std::string());

        // Each fact on its own: one that cannot be read leaves the others.
        auto fact = [&](const char* key, const char* property, auto convert) {
            try {
                Variant v = providerProperty(*cn, property);
                // The conversion runs before setItem, so one that raises leaves the key as it was.
                shared_->setItem(key, convert(v));
            } catch (...) {
                automation::DropError(automation::Dropped::Probe);
            }
        };
        auto textOrEmpty = [](const Variant& v) { return Variant(v.textOrEmpty()); };
        // A property the provider lacks arrives as Empty and is stored as False, which gives the
        // later toBool a Boolean to read.
        auto valueOrFalse = [](const Variant& v) { return v.isEmptyOrNull() ? Variant(false) : v; };
        auto asIs = [](const Variant& v) { return v; };
        fact("DBMSName", "DBMS Name", textOrEmpty);
        fact("DBMSVersion", "DBMS Version", textOrEmpty);
        fact("MultipleResults", "Multiple Results", valueOrFalse);
        // Only the exact text "Y" gives True; "N", "y" and an absent property give False. The test
        // for Empty and Null comes first so that toString never sees them.
        fact("LikeEscapeClause", "Like Escape Clause",
             [](const Variant& v) { return Variant(!v.isEmptyOrNull() && v.toString() == "Y"); });
        fact("IEF", "Integrity Enhancement Facility", valueOrFalse);
        for (auto [key, property] :
             {std::pair{"NumericFunctions", "Numeric Functions"}, std::pair{"StringFunctions", "String Functions"},
              std::pair{"SystemFunctions", "System Functions"},
              std::pair{"DateTimeFunctions", "Time/Date Functions"}}) {
            // A fact the provider does not know is left out: it reads as 0.
            if (cn->properties()->find(property)) fact(key, property, asIs);
        }

        auto procedures = lumo::Dictionary::create();
        auto rs = cn->execute("SELECT FProcName FROM t_SupportedProc", nullptr, ado::adCmdText);
        // The dictionary serves as a set: the procedure's name is the key, True only fills the
        // value, and a name listed twice is stored once.
        for (; !rs->eof(); rs->moveNext()) procedures->setItem(rs->value(size_t{0}).toString(), Variant(true));
        rs->close();
        shared_->setItem("SupportedProc", Variant(procedures));
        shared_->setItem("ConnectString", Variant(connectString));
        // Set after the procedures are stored: a failure before this point does not set the flag,
        // so the next providerFact connects again.
        shared_->setItem("Connected", Variant(true));
        cn->close();
        return true;
    } catch (...) {
        if (raiseError) throw;
        automation::TrapError();
        return false;
    }
}

// The first request connects and fills shared_; later ones are answered from there as long as
// Connected reads true. When connecting fails, raiseError decides between an error and an Empty
// result.
Variant CDataSource::providerFact(const std::string& name, bool raiseError) {
    const Variant* connected = shared_->find("Connected");
    bool isConnected = false;
    if (connected) {
        try {
            isConnected = connected->toBool();
        } catch (const automation::AutomationError&) {
            automation::DropError(automation::Dropped::Probe);  // a flag that is no Boolean: not connected
        }
    }
    if (!isConnected && !connectDataSource(raiseError)) return Variant();
    return getShareProperty(name);
}

std::string CDataSource::dbmsVersion() { return providerFact("DBMSVersion", false).toString(); }
// Empty, which a failed connect gives, reads as false here without reaching toBool;
// likeEscapeClause and ief do the same.
bool CDataSource::multipleResults() {
    Variant v = providerFact("MultipleResults", false);
    return !v.isEmpty() && v.toBool();
}
bool CDataSource::likeEscapeClause() {
    Variant v = providerFact("LikeEscapeClause", false);
    return !v.isEmpty() && v.toBool();
}
bool CDataSource::ief() {
    Variant v = providerFact("IEF", false);
    return !v.isEmpty() && v.toBool();
}
// The four function facts ask without raising, so a failed connect and a fact the provider lacks
// look the same to the caller.
int32_t CDataSource::numericFunctions() { return providerFact("NumericFunctions", false).toLong(); }
int32_t CDataSource::stringFunctions() { return providerFact("StringFunctions", false).toLong(); }
int32_t CDataSource::systemFunctions() { return providerFact("SystemFunctions", false).toLong(); }
int32_t CDataSource::dateTimeFunctions() { return providerFact("DateTimeFunctions", false).toLong(); }

bool CDataSource::procSupported(const std::string& procName) {
    // Asked with raiseError true: a connection failure must reach the caller and not pass for an
    // unsupported procedure.
    Variant procedures = providerFact("SupportedProc", true);
    auto dictionary = std::dynamic_pointer_cast<lumo::Dictionary>(procedures.toObject());
    if (!dictionary) automation::raise(automation::err::ObjectNotSet, "CDataSource.ProcSupported");
    return dictionary->lookup(procName);
}

// ---- data types -------------------------------------------------------------------

void CDataSource::loadDataTypeInfo() {
    // The recordset is opened from the connection string and not from a connection of a
    // transaction state, so loading takes no part in the running unit of work.
    auto rs = std::make_shared<ado::Recordset>();
    rs->setCursorLocation(ado::adUseClient);
    rs->open(Variant("select * from t_DataTypeInfo"), Variant(connectString()));
    for (; !rs->eof(); rs->moveNext()) {
        auto row = lumo::Dictionary::create();
        // Fields are keyed by column name, so dataTypeRow does not depend on the column order of
        // "select *".
        for (size_t i = 0; i < rs->fieldCount(); ++i) row->setItem(rs->fieldInfo(i).name, rs->value(i));
        // Rows lie in the same dictionary as the provider facts. The key is the type's number as
        // text: type 200 is stored under "200", the key dataTypeRow builds with std::to_string.
        shared_->setItem(rs->value("FDataType").toString(), Variant(row));
    }
    rs->close();
}

// Turns the cached row into a DataTypeRow, built anew on each call, so a caller can change its
// copy without touching the cache.
DataTypeRow CDataSource::dataTypeRow(int32_t dataType) {
    const std::string key = std::to_string(dataType);
    // One unknown key loads the rows of all types, so later requests for other listed types need
    // no query.
    if (!shared_->lookup(key)) loadDataTypeInfo();
    // A type the table lacks is kept as Empty, so the table is not read again for it.
    Variant value = getShareProperty(key);
    // Empty is no object: a type without a row gives a null row and raises below on each request.
    auto row = value.isObject() ? std::dynamic_pointer_cast<lumo::Dictionary>(value.obj()) : nullptr;
    if (!row)
        automation::raise(automation::err::ObjectNotSet, "CDataSource.GetDataTypeRow",
                          "t_DataTypeInfo has no row for data type " + key);
    DataTypeRow r;
    r.typeName = row->item("FTypeName").toString();
    // The limits and the size stay Variants because Null has a meaning there, which a plain
    // integer would lose.
    r.maxPrecision = row->item("FMaxPrecision");
    r.minScale = row->item("FMinScale");
    r.maxScale = row->item("FMaxScale");
    r.actualType = row->item("FActualType").toInteger();
    r.bindType = row->item("FBindType").toInteger();
    r.actualSize = row->item("FActualSize");
    return r;
}

int16_t CDataSource::getBindType(int32_t dataType) { return dataTypeRow(dataType).bindType; }

// precision comes back unchanged, since actualTypeFor takes it by value; scale may be clamped. A
// result of 0 tells that the precision is beyond the type's maximum.
int16_t CDataSource::getActualType(int32_t dataType, int32_t& precision, int16_t& scale, int32_t& actualSize,
                                   int16_t& bindType) {
    return dataTypeRow(dataType).actualTypeFor(precision, scale, actualSize, bindType);
}

// Here precision may change too: for a type without a maximum precision, columnType sets precision
// and scale to 0.
std::string CDataSource::getTypeName(int32_t dataType, int32_t& precision, int16_t& scale, int16_t& actualType,
                                     int32_t& actualSize, int16_t& bindType) {
    return dataTypeRow(dataType).columnType(precision, scale, actualType, actualSize, bindType);
}

namespace {
// An optional by-reference argument: its value, 0 when left out.
template <class T>
T argOr0(const Variant& v) {
    if (v.isMissing()) return 0;
    // T picks the conversion as well as the result: int16_t goes through toInteger, int32_t
    // through toLong.
    if constexpr (sizeof(T) == 2) return v.toInteger();
    else return v.toLong();
}
// Writes the value back only to an argument that was given.
template <class T>
void giveBack(Variant& v, T value) {
    // The argument takes the type of T, so a value passed in another form comes back as a 16-bit
    // or 32-bit integer.
    if (!v.isMissing()) v = Variant(value);
}
}  // namespace

Variant CDataSource::getActualTypeLate(int32_t dataType, Variant& precision, Variant& scale, Variant& actualSize,
                                       Variant& bindType) {
    // The arguments are read into typed locals and written back only after the call returns: when
    // getActualType raises, the caller's values stay as they were.
    int32_t p = argOr0<int32_t>(precision), size = argOr0<int32_t>(actualSize);
    int16_t s = argOr0<int16_t>(scale), bind = argOr0<int16_t>(bindType);
    int16_t result = getActualType(dataType, p, s, size, bind);
    giveBack(precision, p);
    giveBack(scale, s);
    giveBack(actualSize, size);
    giveBack(bindType, bind);
    return Variant(result);
}

Variant CDataSource::getTypeNameLate(int32_t dataType, Variant& precision, Variant& scale, Variant& actualType,
                                     Variant& actualSize, Variant& bindType) {
    int32_t p = argOr0<int32_t>(precision), size = argOr0<int32_t>(actualSize);
    int16_t s = argOr0<int16_t>(scale), type = argOr0<int16_t>(actualType), bind = argOr0<int16_t>(bindType);
    // Example: a row "decimal" with maximum precision 38 and scale limits 0 to 38, called with
    // precision 18 and no scale, gives "decimal(18,0)". The scale is taken as 0 and, being left
    // out, gets nothing back.
    std::string result = getTypeName(dataType, p, s, type, size, bind);
    giveBack(precision, p);
    giveBack(scale, s);
    giveBack(actualType, type);
    giveBack(actualSize, size);
    giveBack(bindType, bind);
    return Variant(result);
}

}  // namespace ZarGlobal
