#pragma once
// Registers BaseDataManage under "QelLSBaseData.BaseDataManage" and
// "ZarLSBaseData.BaseDataManage". The windows use the middle tier
// (QelLSMBaseData), ZarVBF and the host's services: the host registers
// them. Calling it again changes nothing.

namespace QelLSBaseData {

void registerClasses();

}  // namespace QelLSBaseData
