// Every window of the program (the visits of FormCatalogue.h) worked at the
// terminal by a hostile clerk: once the visit has brought the window up,
// each control it shows is given every verb it takes with what the verb
// cannot use (an item the list lacks, a cell past the grid, a day the
// calendar lacks, a figure too large, a character GBK lacks), a verb it does
// not take, and the driver's own commands where they mean nothing; then each
// button it shows is pressed on what those values left (but the ones that
// close the window), so that what a window tells of a value it refuses at
// its own buttons (a save, a query, a helper) is read as well. Each
// dialog that comes up is closed or answered No, and the window is closed
// at the end. Every message this tells the clerk (the refusals' "!!" lines,
// the message boxes) must read in the clerk's words: ToldMessagesCheck.cpp
// reads them with every other test's, and this test reads its own. A window
// added to the catalogue is walked without a change here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "ClerkWords.h"
#include "CommandLine.h"
#include "FormCatalogue.h"
#include "FormRun.h"
#include "HostProgram.h"
#include "InProcessRun.h"
#include "Prompter.h"
#include "ToldMessagesRecord.h"
#include "ui/Application.h"
#include "ui/Control.h"
#include "ui/Dialogs.h"
#include "ui/Form.h"
#include "ui/ScriptVerbs.h"

namespace {

// An input whose lines are asked for as the terminal reads them, so that
// each is chosen from what the windows show at that moment.
class LinesOnDemand : public std::streambuf {
public:
    explicit LinesOnDemand(std::function<std::optional<std::string>()> next) : next_(std::move(next)) {}

protected:
    int_type underflow() override {
        if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
        auto line = next_();
        if (!line) return traits_type::eof();
        line_ = *line + "\n";
        setg(line_.data(), line_.data(), line_.data() + line_.size());
        return traits_type::to_int_type(*gptr());
    }

private:
    std::function<std::optional<std::string>()> next_;
    std::string line_;
};

// What a hostile clerk gives a verb in place of each of its words.
std::vector<std::string> hostileArguments(const std::string& words) {
    if (words.empty() || words.find("button") != std::string::npos) return {};
    if (words == "<col> <row>") return {"99 99"};
    if (words.rfind("<col> <row> ", 0) == 0) return {"99 99 x", "1 1 1e20"};
    if (words == "<from> <to>") return {"99 -1"};
    if (words.find("<text>") != std::string::npos || words.find("<value>") != std::string::npos ||
        words.find("<date>") != std::string::npos)
        return {"2026-02-29", "1e20", "\"9999-12-31 23:59:59\"", "25:00:00", "😀"};
    return {"不存在的一项", "9999"};
}

// The commands a hostile clerk types on the window the visit brought up.
std::vector<std::string> hostileCommands(ui::Form& form) {
    std::vector<std::string> lines{"popup", "answer OK", "key {NOKEY}", "close frmNoSuchForm", "frobnicate"};
    bool unknownVerb = false;
    for (ui::Control* c : form.tabOrder()) {
        if (!c->effectivelyVisible()) continue;
        const std::string name = c->displayName();
        if (!unknownVerb) {
            lines.push_back("frobnicate " + name);
            lines.push_back("read " + name + ".NoSuchProperty");
            unknownVerb = true;
        }
        if (!c->listItems().empty()) lines.push_back("read " + name + ".List");
        for (const ui::ScriptVerb* verb : c->scriptVerbs().offered(*c)) {
            const auto arguments = hostileArguments(verb->words);
            if (!arguments.empty()) lines.push_back(verb->verb + " " + name);  // its words left out
            for (const auto& a : arguments) lines.push_back(verb->verb + " " + name + " " + a);
        }
    }
    // Then each button pressed on what the values left; the window's own
    // close and cancel buttons last of all, by the walk's "q".
    for (ui::Control* c : form.tabOrder()) {
        if (!c->effectivelyVisible() || !c->effectivelyEnabled() || c->className() != "CommandButton") continue;
        const std::string caption = c->captionText();
        if (caption.find("取消") != std::string::npos || caption.find("关闭") != std::string::npos ||
            caption.find("退出") != std::string::npos)
            continue;
        lines.push_back("click " + c->displayName());
    }
    return lines;
}

// The answer that leaves an open dialog without doing anything: close it,
// or No where it must be answered. A question that comes back again and
// again (the one on typed work as the window is closed) is answered No: the
// clerk lets go of what the walk typed.
std::string harmlessAnswer(const ui::DialogRequest& r, int timesSeen) {
    const bool offersNo = r.kind == ui::DialogKind::MessageBox &&
                          std::ranges::any_of(ui::messageBoxButtons(r.style),
                                              [](const auto& button) { return button.second == ui::vbNo; });
    if (offersNo && timesSeen > 2 && ui::messageBoxClosedAnswer(r.style)) return "No";
    if (r.kind != ui::DialogKind::MessageBox || ui::messageBoxClosedAnswer(r.style)) return "q";
    if (offersNo && timesSeen < 2) return "No";
    return "1";
}

class MessageWalk : public hosttest::InProcessHostTest {
protected:
    MessageWalk() : InProcessHostTest("retail-host-messages") {}

    // The buttons it presses hand workbooks over: into the test's folder, not the user's.
    void SetUp() override {
        InProcessHostTest::SetUp();
        const std::filesystem::path exports = dir.path() / "exports";
        std::filesystem::create_directories(exports);
        std::ofstream(settingsFile(), std::ios::app)
            << "[HKCU\\Software\\Tessary\\Retail\\Host]\n\"ExportFolder\"=\"" << exports.string() << "\"\n";
    }

    // `retail-host WHAT --terminal` in this process, the visit's steps then
    // the hostile commands typed; what the clerk was told is in the record.
    void walk(const hosttest::FormVisit& visit) {
        std::vector<std::string> typing{"Pa55-w0rd!", std::string(visit.start).substr(std::string("run ").size())};
        typing.insert(typing.end(), visit.steps.begin(), visit.steps.end());
        size_t typed = 0, next = 0;
        std::optional<std::vector<std::string>> hostile;
        std::map<std::string, int> dialogsSeen;
        LinesOnDemand lines([&]() -> std::optional<std::string> {
            // A window that never closes ends with its input.
            if (typed > 4000) return std::nullopt;
            if (ui::DialogRecord* d = ui::app().openDialog())
                return harmlessAnswer(d->request, ++dialogsSeen[d->request.text]);
            if (typed < typing.size()) return typing[typed++];
            ++typed;
            ui::Form* form = ui::app().activeForm();
            if (!hostile) hostile = form ? hostileCommands(*form) : std::vector<std::string>{};
            if (next < hostile->size()) return (*hostile)[next++];
            // The window closed (or the menu, once back at it).
            return std::string("q");
        });
        std::istream in(&lines);
        std::ostringstream out;
        std::vector<std::string> words{"retail-host", "--terminal", "--user", "demo", "--shop", shop.string()};
        std::vector<const char*> argv;
        for (const auto& w : words) argv.push_back(w.c_str());
        const auto options = retailhost::parseCommandLine(static_cast<int>(argv.size()), argv.data());
        retailhost::Prompter prompter(in, out, false);
        retailhost::FormRun::chooseFrontEnd(retailhost::CommandLine::FrontEnd::Terminal, false);
        try {
            retailhost::HostProgram(options, prompter).open();
        } catch (const std::exception& e) {
            ADD_FAILURE() << visit.start << ": " << e.what() << "\n" << out.str();
        }
        if (const char* dump = std::getenv("RETAIL_WALK_DUMP")) std::ofstream(dump, std::ios::app) << out.str();
        walked_ += hostile ? hostile->size() : 0;
        if (!hostile || hostile->empty())
            ADD_FAILURE() << visit.start << " brought up no window to walk\n" << out.str();
    }

    size_t walked_ = 0;
};

TEST_F(MessageWalk, EveryWindowWorkedByAHostileClerkTellsEachRefusalInTheClerksWords) {
    for (const auto& visit : hosttest::formCatalogue()) {
        if (!*visit.start) continue;  // a dialog of the common library that no window opens
        SCOPED_TRACE(visit.start);
        for (const auto& sql : visit.prepare) exec(sql);
        walk(visit);
    }
    EXPECT_GT(walked_, 1000u);
    // What this walk told, read as every test's is at the end of the run: here naming the walk's faults.
    const char* record = std::getenv("RETAIL_TOLD_MESSAGES");
    ASSERT_NE(record, nullptr);
    std::set<std::string> faults;
    size_t told = 0;
    for (const auto& m : retailhost::ToldMessagesRecord::read(hosttest::fileText(record))) {
        ++told;
        if (std::string fault = hosttest::clerkWordsFault(m); !fault.empty())
            faults.insert(fault + ": " + m.text.substr(0, m.text.find('\n')));
    }
    EXPECT_GT(told, 500u);
    std::string all;
    for (const auto& f : faults) all += f + "\n";
    EXPECT_EQ(all, "");
}

}  // namespace
