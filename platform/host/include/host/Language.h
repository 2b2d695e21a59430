#pragma once
// The host's language and text resources.
//
// "QelLangInfo.LangInfo" (also "ZarLangInfo.LangInfo"): CurrentLanguage, the
// language of this process: "chs" (the default), "cht" or "en". It is the
// "LANGUAGE" of the login when someone has logged in, else the setting
// "Language" under HKCU\Software\Tessary\Retail.
//
// "D8AdeZiduza.Loader": ResDirectory, ResFileBaseName, LanguageID, Unload;
// LoadString(Key) gives the key's text in the language set, from the
// translation file <ResDirectory>/<ResFileBaseName>.<LanguageID>.txt (lines
// "key<TAB>text", UTF-8, "#" starts a comment). A key without a text in
// that language raises error 5 (the callers then keep the key itself). An
// empty ResDirectory takes the host's resource folder: RETAIL_RESOURCE_DIR,
// else the setting "ResourceDir" under HKLM\SOFTWARE\Tessary\Retail, else
// the program's own folder (setProgramResourceDirectory), else the folder
// of the host services' own texts.
//
// The forms' translation ("ZarFrmRes.FrmResLoader") is a window service:
// hostui/FormResourceLoader.h.
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "automation/ClassInfo.h"

namespace host {

std::string currentLanguage();
std::string resourceDirectory();
// The folder of a program's resources (its texts gathered with those of the
// host services and the components), used when neither the environment nor
// the settings name one.
void setProgramResourceDirectory(std::string directory);
// A text of a tier without a window into this process's language, from the
// host's texts (J8Base, whose keys are the Simplified Chinese texts; blanks
// around the text are kept); the text as written when none is found.
std::string translate(std::string_view text);
// translate(text), each "{}" in it replaced by the next of `values`, which
// are not translated.
std::string translate(std::string_view text, std::initializer_list<std::string> values);

class LangInfo : public automation::Object {
public:
    std::string currentLanguageMember() const { return currentLanguage(); }
    const automation::ClassInfo& classInfo() const override;
};

class ResourceLoader : public automation::Object {
public:
    std::string resDirectory() const { return directory_; }
    void setResDirectory(const std::string& v) { directory_ = v; }
    std::string resFileBaseName() const { return baseName_; }
    void setResFileBaseName(const std::string& v) { baseName_ = v; }
    std::string languageID() const { return language_; }
    void setLanguageID(const std::string& v) { language_ = v; }

    std::string loadString(const std::string& key);
    // Unload: lets go of the texts; the translation files stay cached per process.
    void unload() {}
    // The text, or nothing.
    std::optional<std::string> find(const std::string& key);

    const automation::ClassInfo& classInfo() const override;

private:
    std::string directory_;
    std::string baseName_ = "J8Base";
    std::string language_ = "chs";
};

void registerLanguageServices();

}  // namespace host
