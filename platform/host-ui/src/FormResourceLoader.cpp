/*
 * Translates a form in place by looking up each current caption in the texts of a
 * host::ResourceLoader made anew for the call. One lambda serves the form and its controls, and it
 * sets a caption and notes the change together. The array answered therefore lists just the
 * captions that were replaced.
 */
#include "hostui/FormResourceLoader.h"

#include "automation/SafeArray.h"
#include "host/Language.h"
#include "ui/Form.h"

namespace hostui {

automation::Variant FormResourceLoader::loadFrmResStrings(const automation::ObjectPtr& form,
                                                          const std::string& language, const std::string& directory,
                                                          const std::string& baseName, const automation::Variant&) {
    host::ResourceLoader loader;
    loader.setResDirectory(directory);
    loader.setResFileBaseName(baseName.empty() ? "J8Base" : baseName);
    loader.setLanguageID(language);
    std::vector<automation::Variant> changed;
    auto translate = [&](automation::Object& target, const std::string& name) {
        if (!target.hasMember("Caption")) return;
        std::string caption = target.get("Caption").toString();
        if (caption.empty()) return;
        // The caption on screen is itself the key, so a second call looks up the text that the
        // first one put there.
        auto text = loader.find(caption);
        if (!text || *text == caption) return;
        target.let("Caption", automation::Variant(*text));
        changed.emplace_back(name + "=" + *text);
    };
    if (form) {
        translate(*form, "Caption");
        // An object that is not a ui::Form has just its own caption translated, answered as
        // "Caption=text".
        if (auto f = std::dynamic_pointer_cast<ui::Form>(form))
            for (const auto& control : f->controls()) translate(*control, control->name());
    }
    return automation::Variant(automation::SafeArray::of(std::move(changed)));
}

std::string FormResourceLoader::setFrmFont(const automation::ObjectPtr&, const std::string&) { return {}; }

const automation::ClassInfo& FormResourceLoader::classInfo() const {
    static const automation::ClassInfo info =
        automation::ClassInfo::build<FormResourceLoader>("FrmResLoader", [](auto& c) {
            c.method("LoadFrmResStrings", &FormResourceLoader::loadFrmResStrings);
            c.method("SetFrmFont", &FormResourceLoader::setFrmFont);
        });
    return info;
}

}  // namespace hostui
