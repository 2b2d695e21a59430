/*
 * Sets up the data source, publishes its members for late binding, and implements the login
 * properties and shared values. Login properties belong to the current transaction state: setDsn
 * parses them into it, the readers go through requireParse, and changeDsn clears them together
 * with the connection. Shared values sit in one dictionary of the data source itself, so changing
 * the login does not touch them.
 */
#include "ZarGlobal/CDataSource.h"

#include "AdoUnitConnection.h"
#include "TransactionState.h"
#include "WriterSlot.h"

namespace ZarGlobal {

using automation::Variant;

// The connection factory sits behind a shared pointer and setConnectionFactory assigns through it,
// so every holder of that pointer sees the replacement. The first state is made in the body, once
// the members above exist; the methods here use current_ without a null check and rely on it being
// set.
CDataSource::CDataSource()
    : factory_(std::make_shared<UnitConnectionFactory>([] { return std::make_shared<AdoUnitConnection>(); })),
      writer_(std::make_shared<WriterSlot>()),
      shared_(lumo::Dictionary::create()),
      groups_(std::make_shared<SharedPropertyGroupManager>()) {
    current_ = newState();
}

CDataSource::~CDataSource() {
    // An exception that leaves a destructor ends the process, so a failure while clearing is
    // swallowed here.
    try {
        for (const auto& state : parked_) state->clear();
        current_->clear();
    } catch (...) {
        // The connections go with the states that hold them.
    }
}

const automation::ClassInfo& CDataSource::classInfo() const {
    // Built once, at the first call, and shared by all instances. The strings are the names
    // late-bound callers use, so renaming one breaks them without a compile error. Members with
    // optional by-reference arguments are bound to their Late forms, and connections to the forms
    // that return a plain object pointer.
    static const automation::ClassInfo info = automation::ClassInfo::build<CDataSource>("CDataSource", [](auto& c) {
        c.writeOnly("SetDirtyRead", &CDataSource::setDirtyRead);
        c.method("ChangeDsn", &CDataSource::changeDsn);
        c.method("ExistShareProperty", &CDataSource::existShareProperty);
        c.method("GetActualType", &CDataSource::getActualTypeLate);
        c.method("GetBindType", &CDataSource::getBindType);
        c.method("GetShareProperty", &CDataSource::getShareProperty);
        c.method("GetTypeName", &CDataSource::getTypeNameLate);
        c.method("HasADOError", &CDataSource::hasADOErrorLate);
        c.method("LoadDataTypeInfo", &CDataSource::loadDataTypeInfo);
        c.method("ProcSupported", &CDataSource::procSupported);
        c.method("SetAbort", &CDataSource::setAbort);
        c.method("SetComplete", &CDataSource::setComplete);
        c.method("SetDsn", &CDataSource::setDsn);
        c.method("SetShareProperty", &CDataSource::setShareProperty);
        c.property("Connection", &CDataSource::connectionObject);
        c.property("ConnectionSrv", &CDataSource::connectionSrvObject);
        c.property("ConnectString", &CDataSource::connectString);
        c.property("DateTimeFunctions", &CDataSource::dateTimeFunctions);
        c.property("DBMSName", &CDataSource::dbmsName);
        c.property("DBMSVersion", &CDataSource::dbmsVersion);
        c.property("IEF", &CDataSource::ief);
        c.property("IsOracle", &CDataSource::isOracle);
        c.property("LikeEscapeClause", &CDataSource::likeEscapeClause);
        c.property("MultipleResults", &CDataSource::multipleResults);
        c.property("NumericFunctions", &CDataSource::numericFunctions);
        c.property("ParseObject", &CDataSource::parse);
        c.property("PropsString", &CDataSource::propsString);
        c.property("SharePropertyGroupManager", &CDataSource::sharePropertyGroupManager);
        c.property("StringFunctions", &CDataSource::stringFunctions);
        c.property("SystemFunctions", &CDataSource::systemFunctions);
        c.property("UnCommittedConnection", &CDataSource::unCommittedConnectionObject);
        // The names under which the middle tiers know the same members.
        c.method("MarkAbort", &CDataSource::setAbort);
        c.method("MarkComplete", &CDataSource::setComplete);
        c.property("GetParseObject", &CDataSource::parse);
        c.method("SetProps", &CDataSource::setDsn);
        c.property("GetConnectString", &CDataSource::connectString);
        c.property("GetConnection", &CDataSource::connectionObject);
        c.property("ReadConnection", &CDataSource::unCommittedConnectionObject);
        c.property("GetQueryConnection", &CDataSource::unCommittedConnectionObject);
        c.method("IsProcSupported", &CDataSource::procSupported);
        c.method("GetTypeInfo", &CDataSource::getActualTypeLate);
    });
    return info;
}

// ---- login properties ---------------------------------------------------------

void CDataSource::setDsn(const std::string& loginProperties) {
    // A state without login properties accepts any text, so the check for a second account set
    // applies only from the next call on.
    if (!current_->parseObject) {
        current_->parseObject = std::make_shared<CParse>();
        current_->parseObject->parseString(loginProperties);
        return;
    }
    // The texts are compared as they stand: the same entries in another order count as a different
    // text and are parsed again.
    if (loginProperties == current_->parseObject->propsString()) return;
    // Parsed into a separate object, so a duplicate key or a refused connection string leaves the
    // current properties untouched. A text that differs only in UserName passes the check below
    // and replaces them.
    auto parsed = std::make_shared<CParse>();
    parsed->parseString(loginProperties);
    if (parsed->conStr() != current_->parseObject->conStr())
        automation::raise(100, "DataSource.SetDsn", "多账套操作现在还不支持");
    // The pointer is swapped and the old object is not altered, so a caller still holding an
    // earlier result of parse() keeps reading the old login.
    current_->parseObject = parsed;
}

// With the properties gone, the next setDsn counts as the first one, which makes this the way to
// move to another account set.
void CDataSource::changeDsn() { current_->clear(); }

std::shared_ptr<CParse> CDataSource::parse() const { return current_->parseObject; }

// The member name becomes the source of the raised error. The reference points into the current
// state's object, so use it at once and do not keep it across setDsn or changeDsn.
const CParse& CDataSource::requireParse(const char* member) const {
    if (!current_->parseObject) automation::raise(automation::err::ObjectNotSet, member);
    return *current_->parseObject;
}

std::string CDataSource::connectString() const { return requireParse("CDataSource.ConnectString").conStr(); }
std::string CDataSource::propsString() const { return requireParse("CDataSource.PropsString").propsString(); }
std::string CDataSource::dbmsName() const { return requireParse("CDataSource.DBMSName").conDBMSName(); }
// The comparison is exact, including letter case: "ORACLE" in the login string gives false.
bool CDataSource::isOracle() const { return dbmsName() == "Oracle"; }

// ---- shared values --------------------------------------------------------------

bool CDataSource::existShareProperty(const std::string& name) const { return shared_->lookup(name); }

// Reading an absent name creates it, so existShareProperty answers true afterwards; ask that first
// when the difference matters.
Variant CDataSource::getShareProperty(const std::string& name) { return (*shared_)[name]; }

void CDataSource::setShareProperty(const std::string& name, const Variant& value) { shared_->setItem(name, value); }

}  // namespace ZarGlobal
