#include "QelMCardManage/MemberServiceFrame.h"

#include "QelMCardManage/DataBaseUtility.h"
#include "automation/Error.h"
#include "host/DataSourceGlobal.h"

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
    dataSource_ = takeDataSource();
    dataSource_->setDsn(loginProperties);
    if (keeps_ == Keeps::ParseObject) parse_ = dataSource_->parseObject();
}

}  // namespace QelMCardManage
