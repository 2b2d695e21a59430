#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace uiqt {

void useQtTranslations(const std::string& language) {
    static std::unique_ptr<QTranslator> installed;
    static std::string following = "en";  // Qt's texts as built
    if (language == following) return;
    following = language;
    if (installed) QCoreApplication::removeTranslator(installed.get());
    installed.reset();
    const char* file = language == "cht" ? "qtbase_zh_TW" : language == "en" ? nullptr : "qtbase_zh_CN";
    if (!file) return;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(file, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) return;
    QCoreApplication::installTranslator(translator.get());
    installed = std::move(translator);
}

}  // namespace uiqt
