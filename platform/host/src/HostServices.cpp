#include "host/HostServices.h"

#include "ado/Ado.h"
#include "columnrules/ScreenWording.h"
#include "host/BillScreens.h"
#include "host/Cache.h"
#include "host/ClassDataServices.h"
#include "host/Diagnostics.h"
#include "host/ExcelApplication.h"
#include "host/FileSystemObject.h"
#include "host/GLData.h"
#include "host/HostHelpers.h"
#include "host/HostLog.h"
#include "host/Language.h"
#include "host/NoticeGlobal.h"
#include "host/NumberServices.h"
#include "host/ObjectFactory.h"
#include "host/PriceManager.h"
#include "host/RecordSets.h"
#include "host/ReportCatalogue.h"
#include "host/RetailReportData.h"
#include "host/SaleCredit.h"
#include "host/SecurityInfo.h"
#include "host/ShareProps.h"
#include "host/SystemProfile.h"
#include "host/UserProfile.h"
#include "lumo/Registration.h"
#include "sqldb/DateTime.h"
#include "tsql/Engine.h"
#include "vb/Clock.h"

namespace host {

void registerHostServices() {
    registerShareProps();
    registerSecurityInfo();
    registerHostLogs();
    registerSystemProfiles();
    registerNumberServices();
    registerClassDataServices();
    registerGLData();
    registerRecordSets();
    registerPriceManager();
    registerLanguageServices();
    registerDiagnostics();
    registerUserProfile();
    registerNoticeGlobal();
    registerCacheFacade();
    registerBillScreens();
    registerHostHelpers();
    registerFileSystemObject();
    registerReportCatalogue();
    registerSaleCredit();
    registerRetailReportData();
    registerExcel();
}

void registerPlatform() {
    // GETDATE() in SQL and Now in the components read the same clock, so a
    // test that sets the time sees it in the rows it writes too.
    sqldb::setClock([] { return sqldb::fromVbDate(vb::Clock::instance().now().serial); });
    tsql::installAsDefaultExecutor();
    // A value refused by its column is told in the language of the login,
    // naming the field by its caption in that language.
    columnrules::setScreenLanguage([] { return currentLanguage(); },
                                   [](std::string_view caption) { return translate(caption); });
    lumo::registerClasses();
    ado::registerClasses();
    registerObjectFactory();
    registerHostServices();
}

}  // namespace host
