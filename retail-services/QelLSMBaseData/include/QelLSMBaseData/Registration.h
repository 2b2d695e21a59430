#pragma once
// Registers BaseDataMaintain under "QelLSMBaseData.BaseDataMaintain" and
// "ZarLSMBaseData.BaseDataMaintain", and the member-card classes whose module
// procedures it uses. Calling it again changes nothing.
//
// ExistCheck answers a "ZarVBF.ReturnCollection", created by its
// programmatic identifier: the host registers ZarVBF.

namespace QelLSMBaseData {

void registerClasses();

}  // namespace QelLSMBaseData
