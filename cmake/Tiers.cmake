# The tier table: which library belongs to which tier, and what each tier
# may not reach (see ProjectLayers.cmake for what "reach" means and what is
# checked). Every library of the tree stands in a row: a new library adds
# its name to the row of its tier; names of the libraries still to be built
# are here already. A programmatic identifier that a library names reaches
# the library that registers it; CREATES lists those a row may name although
# a library it forbids registers them, and its comment says what they reach.
# A new row says what it may not reach: where it leaves out some of what
# another row forbids, the check follows what that row's libraries reach
# through it and judges it by their row. The rows stand from the lowest up:
# where files of two libraries hold the same code, the lower row's is the
# original and the higher row's library the copier. OUTSIDE puts libraries
# from outside the tree in a row (imported targets): every row that forbids
# the row forbids them too.

# Our layers in place of the platform: no platform code knows any component,
# and the platform's services (host among them, which every tier links)
# reach no window. project_pch_library holds the standard headers that every
# library's compile loads precompiled (cmake/pch/Library.h). The host's
# report catalogue names the runner of each report ("QelRetailRpt.Application",
# "QelVipRpt.Application") as data it hands out: the console creates the
# runner; the host creates neither.
project_tier(platform
  LIBRARIES automation vb columnrules sqltext system lumo sqldb tsql ado workbook host remoting schema project_pch_library
  MUST_NOT_REACH tier:platform-ui tier:common tier:middle tier:front tier:tray tier:program tier:tests
  CREATES QelRetailRpt.Application QelVipRpt.Application)

# The platform's user interface: the forms runtime, its windows front end
# and the host's own windows. The retail configuration window (hostui's
# RetailConfigManage) edits the settings through the retail configuration
# store ("QelMRetailConfig.RetailConfigMaintain"), which it creates by name
# and works on late-bound, and tells the user where no store is installed:
# that is all of the middle tier the platform's windows reach. The outside
# libraries that draw or own windows stand here, beside the front end that
# wraps them (uiqt): Qt's widgets and its windows and painting (Qt6::Gui),
# and the X server's client libraries (xcb, Xlib, and XTest, which sends the
# server input for a window); Qt's core (its strings, its loader, read as
# the loaders are) stands in no row.
project_tier(platform-ui
  LIBRARIES ui uiqt hostui
  OUTSIDE Qt6::Widgets Qt6::Gui Qt6::OpenGL Qt6::OpenGLWidgets PkgConfig::XCB PkgConfig::X11 PkgConfig::XTST
  MUST_NOT_REACH tier:common tier:middle tier:front tier:tray tier:program tier:tests
  CREATES QelMRetailConfig.RetailConfigMaintain)

# The common libraries that the tiers above share: the data source and
# transaction states (ZarGlobal), the inventory helpers and settings store
# (ZarFunction) and the retail libraries' module procedures (RetailModule).
# They link no window and show none. ZarFunction's window members
# (J8Funs: CenterForm, SetWindowOnTop, SetToolBarLable, MergeRowData and
# MergeRowDataV5) work late-bound on the form, toolbar or grid a form hands
# them, and read the screen's size from "VB.Screen", which ZarVBF registers
# from the forms runtime: that, and what a caller hands over, is all of the
# windows the common tier reaches. ZarVBF, the other library of common/,
# holds the dialogs (the helper-function object, the error and input
# dialogs, the progress window): only the forms link it, so it stands in
# their row.
project_tier(common
  LIBRARIES ZarGlobal ZarFunction RetailModule
  MUST_NOT_REACH tier:platform-ui tier:middle tier:front tier:tray tier:program tier:tests
  CREATES VB.Screen)

# Middle tiers: the member data services, the retail base-data services, the
# member-report data service, the invoice hooking service and the
# account-control service. They never reach the user interface: a notice
# goes through the host's notice service (host::NoticeGlobal), which the
# front end shows. The member and retail base-data services answer in
# ZarVBF's result carrier ("ZarVBF.ReturnCollection"), a collection with no
# window, which they reach only by its programmatic identifier.
project_tier(middle
  LIBRARIES MemberCardCodec QelMMCBaseData QelMCardManage QelMVipRpt
            QelLSMBaseData QelMRetailConfig
            QelMHookBill Sorvin123
  MUST_NOT_REACH tier:platform-ui tier:front tier:tray tier:program tier:tests
  CREATES ZarVBF.ReturnCollection)

# Forms and controls, and the common dialogs they share.
project_tier(front
  LIBRARIES ZarVBF
            QelSubClassLib ZarNLLib2 ZarNLLib GLNameListShared ZarGLNameListLib2 ZarGLNameListLib
            QelRetail QelRetailItem QelMCBaseData QelCardManage QelLSBaseData
            QelRetailRpt QelVipRpt QelBusinessExchange
  MUST_NOT_REACH tier:tray tier:program tier:tests)

# The tray program and the adapter address library: programs of their own
# beside the module, over the platform's system layer only.
project_tier(tray
  LIBRARIES QelCloudClientCore NicAddressCore NicAddress
  MUST_NOT_REACH tier:platform-ui tier:common tier:middle tier:front tier:program tier:tests)

# The host program's own code, over every tier it registers: its library
# (retailhost, all of the program but main()) and the module of its windows
# front end (retail-windows), which it loads.
project_tier(program
  LIBRARIES retailhost retail-windows
  MUST_NOT_REACH tier:tray tier:tests
  LOADS retail-windows)

# Code only the tests and the benchmarks build on, over everything: the test
# fixtures, the layout checks, the form set of ui's tests and demo, the
# benchmarks' support, the precompiled test headers and the temporary folder
# every test program keeps the user's places in. project_benchmark()
# adds each benchmark compiled without a program (cmake/ProjectTargets.cmake).
project_tier(tests
  LIBRARIES TestSupport RealDisplay LayoutCheck uiDemoForms BenchSupport project_pch_tests project_test_sandbox)
