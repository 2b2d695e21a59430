/*
 * Provides the tests' translation reader, the two scripted loaders that stand for host components,
 * and the temporary folder. Both loaders read the translation file at each call, in the language
 * that applies then.
 */
#include "Fixture.h"

#include <unistd.h>

#include <fstream>

#include "automation/SafeArray.h"
#include "ui/Form.h"

namespace zarvbf_test {

namespace fs = std::filesystem;

// Follows the Linux link to the running executable, so the result does not depend on the working
// directory.
fs::path outputFolder() { return fs::read_symlink("/proc/self/exe").parent_path(); }

// Blank lines, "#" lines and lines without a tab are skipped, and a repeated key keeps its last
// text. A file that cannot be opened gives an empty map.
std::map<std::string, std::string> readTranslations(const std::string& language) {
    std::map<std::string, std::string> texts;
    std::ifstream in(outputFolder() / "lang" / ("ZarVBF." + language + ".txt"));
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        texts[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return texts;
}

std::shared_ptr<automation::DynamicObject> makeTextLoader(std::map<std::string, std::string> more) {
    auto loader = std::make_shared<automation::DynamicObject>("Loader");
    loader->property("ResDirectory").property("ResFileBaseName").property("LanguageID");
    // The handler is stored in the loader itself; a shared pointer captured there would form a
    // cycle and keep the loader alive for good.
    std::weak_ptr<automation::DynamicObject> self = loader;
    loader->on("LoadString", [self, more](std::span<Variant> args) {
        std::string language = self.lock()->get("LanguageID").toString();
        auto texts = readTranslations(language);
        // insert leaves existing keys alone, so the file's text wins over one in more.
        texts.insert(more.begin(), more.end());
        auto it = texts.find(args[0].toString());
        if (it == texts.end()) automation::raise(1001, "Loader", "no text for " + args[0].toString());
        return Variant(it->second);
    });
    return loader;
}

std::shared_ptr<automation::DynamicObject> makeFormLoader() {
    auto loader = std::make_shared<automation::DynamicObject>("FrmResLoader");
    loader->on("LoadFrmResStrings", [](std::span<Variant> args) {
        auto* form = dynamic_cast<ui::Form*>(args[0].obj().get());
        auto texts = readTranslations(args[1].toString());
        std::vector<Variant> set;
        for (const auto& c : form->controls()) {
            // The current caption is the key, so a control whose caption has no translation keeps
            // it and is not counted in the set.
            auto it = texts.find(c->captionText());
            if (c->captionText().empty() || it == texts.end()) continue;
            c->setWindowText(it->second);
            set.emplace_back(it->second);
        }
        return Variant(automation::SafeArray::of(std::move(set)));
    });
    loader->on("SetFrmFont", [](std::span<Variant>) { return Variant(""); });
    return loader;
}

TempFolder::TempFolder() {
    static int serial = 0;
    // The process id separates test programs running side by side, the serial the folders within
    // one.
    path_ = fs::temp_directory_path() / ("zarvbf-test-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
    fs::create_directories(path_);
}

TempFolder::~TempFolder() {
    std::error_code ec;
    // The overload with an error code reports failure there instead of throwing out of the
    // destructor.
    fs::remove_all(path_, ec);
}

fs::path TempFolder::write(const std::string& name, const std::string& bytes) const {
    fs::path file = path_ / name;
    // The temporary stream closes at the end of the statement, so the bytes are written out before
    // the path is returned.
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
}

}  // namespace zarvbf_test
