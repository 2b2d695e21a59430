# The tier table: which library belongs to which tier, and what each tier
# may not reach (see ProjectLayers.cmake for what "reach" means and what is
# checked). A new library adds its name to the row of its tier; names of the
# libraries still to be built are here already.

# Our layers in place of the platform: no platform code knows any component.
project_tier(platform
  LIBRARIES automation vb sqltext system lumo sqldb tsql ado ui uiqt workbook host remoting schema
  MUST_NOT_REACH tier:common tier:middle tier:front)

# The common libraries that both the middle tiers and the forms bind.
project_tier(common
  LIBRARIES ZarVBF)

# Middle tiers: the member data services, the retail base-data services, the
# member-report data service, the invoice hooking service, the account-control
# service and the common libraries below ZarVBF (ZarFunction: its parts
# without forms). They never reach the user interface: a notice goes through
# the host's notice service (host::NoticeGlobal), which the front end shows.
project_tier(middle
  LIBRARIES ZarGlobal ZarFunction RetailModule
            MemberCardCodec QelMMCBaseData QelMCardManage QelMVipRpt
            QelLSMBaseData QelMRetailConfig
            QelMHookBill Sorvin123
  MUST_NOT_REACH ui tier:front)

# Forms and controls.
project_tier(front
  LIBRARIES QelSubClassLib ZarNLLib2 ZarNLLib GLNameListShared ZarGLNameListLib2 ZarGLNameListLib
            QelRetail QelRetailItem QelMCBaseData QelCardManage QelLSBaseData
            QelRetailRpt QelVipRpt QelBusinessExchange)
