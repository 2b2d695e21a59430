#include "SaveErrors.h"

#include "ZarVBF/XWF.h"
#include "host/RecordAsRead.h"

namespace QelLSBaseData {

void ShowSaveError(const automation::ErrorState& error) {
    if (error.number == host::RecordChangedError) ZarVBF::XWF::global().alert(host::RecordChangedText);
    else ZarVBF::XWF::global().handleError(error);
}

}  // namespace QelLSBaseData
