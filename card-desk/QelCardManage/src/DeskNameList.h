#pragma once
// The pop-up name list the desk's windows attach to an input box: the
// procedure the member windows share, from the name-list library.
#include "ZarGLNameListLib2/AttachNameList.h"

namespace QelCardManage {

using ZarGLNameListLib2::attachNameList;
using ZarGLNameListLib2::NameListSetup;

}  // namespace QelCardManage
