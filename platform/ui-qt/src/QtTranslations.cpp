#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstring>
#include <memory>

namespace uiqt {

namespace {

// Words of Qt's translations a clerk would not use, in the words of the
// user's own desktop: Qt's Simplified Chinese calls a file's size 体积 (a
// volume). A row: the language, Qt's context and text, ours.
struct Wording {
    const char* language;
    const char* context;
    const char* source;
    const char* text;
};
constexpr Wording kWordings[] = {
    {"chs", "QFileSystemModel", "Size", "大小"},
};

class WordingTranslator : public QTranslator {
public:
    explicit WordingTranslator(std::string language) : language_(std::move(language)) {}
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override {
        for (const Wording& w : kWordings)
            if (language_ == w.language && context && source && std::strcmp(context, w.context) == 0 &&
                std::strcmp(source, w.source) == 0)
                return QString::fromUtf8(w.text);
        return {};
    }

private:
    std::string language_;
};

}  // namespace

void useQtTranslations(const std::string& language) {
    static std::unique_ptr<QTranslator> installed;
    static std::unique_ptr<QTranslator> wordings;
    static std::string following = "en";  // Qt's texts as built
    if (language == following) return;
    following = language;
    for (auto* t : {installed.get(), wordings.get()})
        if (t) QCoreApplication::removeTranslator(t);
    installed.reset();
    wordings.reset();
    const char* file = language == "cht" ? "qtbase_zh_TW" : language == "en" ? nullptr : "qtbase_zh_CN";
    if (!file) return;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(file, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) return;
    QCoreApplication::installTranslator(translator.get());
    installed = std::move(translator);
    // Installed last, asked first.
    wordings = std::make_unique<WordingTranslator>(language);
    QCoreApplication::installTranslator(wordings.get());
}

}  // namespace uiqt
