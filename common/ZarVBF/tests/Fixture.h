#pragma once
// What ZarVBF's tests share: a dialog host that answers from a script and
// records what it was asked, stand-ins for the host's language service,
// text loaders and log manager, and a fixture that starts every test from a
// clean user interface and a fresh language.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ZarVBF/ErrorReporting.h"
#include "ZarVBF/Language.h"
#include "ZarVBF/OvpSystems.h"
#include "ZarVBF/Registration.h"
#include "automation/DynamicObject.h"
#include "automation/Registry.h"
#include "ui/Application.h"
#include "ui/Dialogs.h"

namespace zarvbf_test {

using automation::Variant;

// Answers dialogs in the order the test scripted them; a dialog beyond the
// script fails the test with its text.
class ScriptedDialogs : public ui::DialogHost {
public:
    using Answer = std::function<ui::DialogAnswer(const ui::DialogRequest&)>;

    ScriptedDialogs& then(Answer a) {
        answers_.push_back(std::move(a));
        return *this;
    }
    // A button; an input box keeps the text it shows.
    ScriptedDialogs& thenButton(int button) {
        return then([button](const ui::DialogRequest& r) { return ui::DialogAnswer{button, r.defaultText, {}}; });
    }
    ScriptedDialogs& thenText(std::string text) {
        return then([text](const ui::DialogRequest&) { return ui::DialogAnswer{ui::vbOK, text, {}}; });
    }
    ScriptedDialogs& thenCancel() { return thenButton(ui::vbCancel); }

    ui::DialogAnswer show(const ui::DialogRequest& r) override {
        seen.push_back(r);
        if (answers_.empty()) throw ui::ScriptFailure("unexpected dialog: " + r.text + " (" + r.title + ")");
        Answer a = std::move(answers_.front());
        answers_.pop_front();
        return a(r);
    }
    size_t unanswered() const { return answers_.size(); }

    std::vector<ui::DialogRequest> seen;

private:
    std::deque<Answer> answers_;
};

// The folder of the test program, where the build put ZarVBF.els and lang/.
std::filesystem::path outputFolder();

// Reads a translation file of ZarVBF (key, tab, text).
std::map<std::string, std::string> readTranslations(const std::string& language);

// The host's resource-string loader: translates from ZarVBF's shipped
// translation files (and the texts of other components in `more`) in the
// language set last; unknown keys raise.
std::shared_ptr<automation::DynamicObject> makeTextLoader(std::map<std::string, std::string> more = {});

// A fresh folder, removed with what it holds at the end.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    const std::filesystem::path& path() const { return path_; }
    // Writes a file in the folder (bytes as given).
    std::filesystem::path write(const std::string& name, const std::string& bytes) const;

private:
    std::filesystem::path path_;
};

// The host's form-resource loader: sets every caption it knows a
// translation for and returns the captions it set.
std::shared_ptr<automation::DynamicObject> makeFormLoader();

class ZarVBFTest : public ::testing::Test {
protected:
    void SetUp() override {
        ZarVBF::registerClasses();
        automation::Err().clear();
        ui::app().reset();
        dialogs = std::make_shared<ScriptedDialogs>();
        ui::app().setDialogHost(dialogs);
        ZarVBF::resetLanguage();
        ZarVBF::useErrorFileFolders({});
        ZarVBF::OvpSystems::forgetShared();
        // No host components unless a test puts them in.
        standIns.remove("ZarLangInfo.LangInfo")
            .remove("D8AdeZiduza.Loader")
            .remove("ZarFrmRes.FrmResLoader")
            .remove("ZarLog4Vb.LogManager");
    }
    void TearDown() override {
        EXPECT_EQ(dialogs->unanswered(), 0u) << "scripted answers left over";
        ui::app().reset();
        ZarVBF::resetLanguage();
        ZarVBF::useErrorFileFolders({});
    }

    // The host's language service reports `language`; the text loaders
    // translate with ZarVBF's files.
    void useLanguage(const std::string& language, std::map<std::string, std::string> moreTexts = {}) {
        auto service = std::make_shared<automation::DynamicObject>("LangInfo");
        service->property("CurrentLanguage", Variant(language));
        standIns.addGlobal("ZarLangInfo.LangInfo", service);
        textLoader = makeTextLoader(std::move(moreTexts));
        standIns.addGlobal("D8AdeZiduza.Loader", textLoader);
        standIns.addGlobal("ZarFrmRes.FrmResLoader", makeFormLoader());
        ZarVBF::resetLanguage();
    }

    std::shared_ptr<ScriptedDialogs> dialogs;
    std::shared_ptr<automation::DynamicObject> textLoader;
    automation::Registry::Override standIns;
};

}  // namespace zarvbf_test
