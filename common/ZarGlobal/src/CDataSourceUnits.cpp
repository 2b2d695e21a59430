// The call monitor of CDataSource: nested monitored calls become units of
// work on transaction states.
#include <limits>

#include "TransactionState.h"
#include "ZarGlobal/CDataSource.h"
#include "ZarGlobal/ClsGlobal.h"
#include "ado/Connection.h"

namespace ZarGlobal {

using host::TransMode;

std::shared_ptr<TransactionState> CDataSource::newState() const {
    return std::make_shared<TransactionState>(factory_, writer_);
}

bool CDataSource::isMonitor(automation::Object& obj) {
    return ClsGlobal::transModeOf(obj) != TransMode::NotQelMTSObject;
}

void CDataSource::methodEnter(automation::Object& target, std::string_view) {
    const TransMode mode = ClsGlobal::transModeOf(target);
    if (callDepth_ == std::numeric_limits<int16_t>::max() ||
        current_->transLevel == std::numeric_limits<int32_t>::max())
        automation::raise(automation::err::Overflow, "CDataSource.MethodEnter");
    const bool inTrans = current_->hasTrans;
    const bool opensState = callDepth_ <= 0 || (mode == TransMode::RequiresTransaction && !inTrans) ||
                            mode == TransMode::RequiresNewTransaction ||
                            (inTrans && (mode == TransMode::NoTransactions || mode == TransMode::NotAnMTSObject));
    if (opensState) createState(mode);
    ++callDepth_;
    ++current_->transLevel;
}

void CDataSource::methodLeave(automation::Object&, std::string_view, bool failed) {
    if (callDepth_ == std::numeric_limits<int16_t>::min())
        automation::raise(automation::err::Overflow, "CDataSource.MethodLeave");
    --callDepth_;
    if (active_.empty()) return;  // a leave without its entry: nothing to end
    if (--current_->transLevel > 0) return;
    // An error leaving the call that opened the unit fails the unit, whatever
    // was marked before: part of its work must not be committed.
    if (failed) current_->isComplete = false;
    finishState();
}

void CDataSource::createState(TransMode mode) {
    const bool withTrans = mode == TransMode::RequiresTransaction || mode == TransMode::RequiresNewTransaction;
    if (callDepth_ <= 0) {
        // The outermost call: the base state serves again, its connection kept open.
        current_->ensureConnectionObject();
        current_->hasTrans = withTrans;
        active_.push_back(current_);
        return;
    }
    if (mode == TransMode::UsesTransaction)
        automation::raise(100, "CDataSource.CreateState", "UnExcept UsesTransation Create");
    auto state = newState();
    if (auto lender = findReusableState()) {
        state->reUseState(*lender, withTrans);
    } else {
        state->ensureConnectionObject();
        state->hasTrans = withTrans;
        state->parseObject = current_->parseObject;
    }
    active_.push_back(state);
    current_ = state;
}

std::shared_ptr<TransactionState> CDataSource::findReusableState() const {
    for (const auto& state : active_)
        if (state->canBeReUse()) return state;
    return nullptr;
}

void CDataSource::finishState() {
    std::exception_ptr error;
    try {
        current_->submit();
    } catch (...) {
        // The stack is kept in step with the calls even when the unit cannot
        // end cleanly; the error goes to the caller afterwards.
        error = std::current_exception();
    }
    if (callDepth_ <= 0) {
        for (const auto& state : parked_) state->clear();
        parked_.clear();
    } else {
        parked_.push_back(active_.back());
        if (active_.size() >= 2) current_ = active_[active_.size() - 2];
    }
    active_.pop_back();
    if (error) std::rethrow_exception(error);
}

void CDataSource::setAbort() { current_->isComplete = false; }
void CDataSource::setComplete() { current_->isComplete = true; }
void CDataSource::setDirtyRead(bool dirty) { current_->isDirtyRead = dirty; }

automation::ObjectPtr CDataSource::connectionObject() { return current_->getConnection(); }
automation::ObjectPtr CDataSource::connectionSrvObject() { return current_->getConnectionSrv(); }
automation::ObjectPtr CDataSource::unCommittedConnectionObject() { return current_->getUnCommittedConnection(); }

namespace {
std::shared_ptr<ado::Connection> asAdo(const automation::ObjectPtr& object) {
    auto cn = std::dynamic_pointer_cast<ado::Connection>(object);
    if (!cn) automation::raise(automation::err::TypeMismatch, "CDataSource.Connection", "No ADO connection");
    return cn;
}
}  // namespace

std::shared_ptr<ado::Connection> CDataSource::connection() { return asAdo(connectionObject()); }
std::shared_ptr<ado::Connection> CDataSource::connectionSrv() { return asAdo(connectionSrvObject()); }
std::shared_ptr<ado::Connection> CDataSource::unCommittedConnection() { return asAdo(unCommittedConnectionObject()); }

}  // namespace ZarGlobal
