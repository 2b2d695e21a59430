/*
 * Holds the data source a member service works through, together with either the login properties
 * or the parse object, and gives services their shared way to finish a save or mark it failed.
 */
#include "QelMCardManage/MemberServiceFrame.h"

#include "QelMCardManage/DataBaseUtility.h"
#include "QelMCardManage/PublicFunctions.h"
#include "automation/ErrorTrap.h"
#include "host/DataSourceGlobal.h"
#include "host/WriteTransaction.h"

namespace QelMCardManage {

MemberServiceFrame::MemberServiceFrame(Keeps keeps) : keeps_(keeps), dataSource_(takeDataSource()) {
    if (keeps_ == Keeps::PropsString) propsString_ = GetPropsString();
    else parse_ = dataSource_->parseObject();
}

std::shared_ptr<host::IDataSource> MemberServiceFrame::takeDataSource() {
    auto source = host::DataSourceGlobal::instance()->dataSource();
    if (!source) automation::raise(automation::err::ObjectNotSet, "DataSourceGlobal.GetDataSource");
    return source;
}

host::IDataSource& MemberServiceFrame::dataSource() const { return *dataSource_; }

void MemberServiceFrame::resetDataSource(const std::string& loginProperties) {
    // Fetched anew, not reused; the parse object below is then taken again so that it belongs to
    // this source.
    dataSource_ = takeDataSource();
    dataSource_->setDsn(loginProperties);
    if (keeps_ == Keeps::ParseObject) parse_ = dataSource_->parseObject();
}

// The log entry comes before the commit and setComplete last, so a failure in either earlier step
// leaves the source not marked complete.
void MemberServiceFrame::commitLogged(host::WriteTransaction& save, const std::string& logText) {
    WriteOperationLog(*dataSource_, "MCM0001", 5, logText, GetLocalHostName(), GetLocalIP());
    save.commit();
    dataSource_->setComplete();
}

void MemberServiceFrame::markSaveFailed() {
    automation::DropError(automation::Dropped::FailureValue);
    dataSource_->setAbort();
}

}  // namespace QelMCardManage
