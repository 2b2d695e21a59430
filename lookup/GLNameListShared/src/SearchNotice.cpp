/*
 * Tells the user that a search found nothing, by putting the searched text into the message
 * template and showing it in a box.
 */
#include "GLNameListShared/SearchNotice.h"

#include <string>
#include <vector>

#include "lumo/StringTools.h"
#include "ui/Dialogs.h"
#include "ui/Types.h"

namespace glnamelist {

void tellNothingFound(std::string_view messageTemplate, std::string_view searched) {
    std::string text =
        lumo::StringTools::instance()->formatText(messageTemplate, std::vector<std::string>{std::string(searched)});
    ui::MsgBox(text, ui::vbInformation + ui::vbOKOnly, "沃朗提示");
}

}  // namespace glnamelist
