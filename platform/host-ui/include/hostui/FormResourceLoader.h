#pragma once
// The forms' translation ("ZarFrmRes.FrmResLoader"):
//   LoadFrmResStrings(Form, Language, Dir, BaseName, [Extra])  translates
//       the captions of the form and its controls in place, from the host's
//       texts (host::ResourceLoader), and answers an array of the texts it
//       changed ("name=text")
//   SetFrmFont(Form, Language)  keeps the fonts and answers ""
#include <string>

#include "automation/ClassInfo.h"

namespace hostui {

class FormResourceLoader : public automation::Object {
public:
    automation::Variant loadFrmResStrings(const automation::ObjectPtr& form, const std::string& language,
                                          const std::string& directory, const std::string& baseName,
                                          const automation::Variant& extra);
    std::string setFrmFont(const automation::ObjectPtr& form, const std::string& language);
    const automation::ClassInfo& classInfo() const override;
};

}  // namespace hostui
