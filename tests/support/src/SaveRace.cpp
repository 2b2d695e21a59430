/*
 * Races two processes that save from the same kind of window and checks that exactly one save
 * stands. runSaveRace hands each clerk its number, value and paths through environment variables;
 * the clerk's process runs runSaveRaceClerk, which types the value, meets the other clerk, saves
 * and writes the outcome to a record file. After the race the records are read back, and whatever
 * departs from one save and one refusal is added to the result's fault text.
 */
#include "testsupport/SaveRace.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <vector>

#include "testsupport/DialogRecorder.h"
#include "testsupport/ProcessRace.h"
#include "testsupport/RacerMeeting.h"
#include "testsupport/StagedScript.h"
#include "ui/Form.h"
#include "ui/Session.h"

namespace testsupport {

namespace {

constexpr const char* kClerk = "SAVE_RACE_CLERK";
constexpr const char* kValue = "SAVE_RACE_VALUE";
constexpr const char* kMeeting = "SAVE_RACE_MEETING";
constexpr const char* kRecord = "SAVE_RACE_RECORD";

// Throws for a variable that is not set, so a clerk started without its full environment stops
// before it opens a window.
std::string variable(const char* name) {
    const char* value = std::getenv(name);
    if (!value) throw std::runtime_error(std::string("a save race's clerk without ") + name);
    return value;
}

// The loaded form of the name, or nullptr.
ui::Form* openForm(const std::string& name) {
    for (const auto& form : ui::app().forms())
        if (form->name() == name && form->isLoaded()) return form.get();
    return nullptr;
}

std::filesystem::path recordOf(const std::filesystem::path& folder, int clerk) {
    return folder / ("clerk-" + std::to_string(clerk));
}

// What a clerk wrote down: the dialogs, then "saved" or "kept <value>".
struct ClerkRecord {
    std::vector<std::string> dialogs;
    std::string window;
};

ClerkRecord readRecord(const std::filesystem::path& file) {
    ClerkRecord record;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        // The prefix "dialog " is 7 characters long. Of the other lines the last one wins, and a
        // file that is absent or empty leaves window empty, which runSaveRace reports as a fault.
        if (line.starts_with("dialog ")) record.dialogs.push_back(line.substr(7));
        else record.window = line;
    }
    return record;
}

}  // namespace

bool isSaveRaceClerk() { return std::getenv(kClerk) != nullptr; }

void runSaveRaceClerk(const SaveRaceClerk& clerk, const std::function<void()>& showWindow) {
    const int number = std::atoi(variable(kClerk).c_str());
    const std::string meeting = variable(kMeeting);
    std::ofstream out(variable(kRecord));
    ui::Session session;
    auto dialogs = std::make_shared<DialogRecorder>();
    ui::app().setDialogHost(dialogs);
    StagedScript script;
    // The meeting stands between typing and saving, so both clerks have their value typed before
    // either of them saves.
    script.script(clerk.typeValue(variable(kValue)))
        .then([&] { meetOtherRacers(meeting, number, 2); })
        .script(clerk.save)
        .then([&] {
            // openForm gives nullptr when the save has closed the window, so unsavedValue has to
            // cope with that. An empty answer means that nothing was left unsaved.
            const std::string unsaved = clerk.unsavedValue(openForm(clerk.window));
            for (const auto& text : dialogs->texts()) out << "dialog " << text << "\n";
            out << (unsaved.empty() ? "saved" : "kept " + unsaved) << "\n";
            // Flushed before the window is closed, so the outcome is on file even if closing it
            // goes wrong.
            out.flush();
            // The clerk leaves the window, letting go of what a refused save kept.
            dialogs->leave();
            // This adds a stage while a stage is running. StagedScript allows it, and the closing
            // lines run next.
            script.script(clerk.close(unsaved.empty()));
        });
    ui::app().setDriver(&script);
    showWindow();
    // A save that closes the window ends its loop before the stages after it.
    while (script.step()) ui::app().doEvents();
    // step() also returns false when the current script cannot take its next line, so the end of
    // the loop alone does not prove that all stages ran.
    if (!script.finished()) throw std::runtime_error("the clerk's script was not used up");
}

SaveRaceResult runSaveRace(const std::string& racerTest, const std::filesystem::path& folder,
                           const std::map<std::string, std::string>& environment,
                           const std::array<std::string, 2>& values, const std::string& refusal) {
    prepareRacerMeeting(folder, 2);
    ProcessRace race(racerTest);
    for (int clerk = 0; clerk < 2; ++clerk) {
        // Each clerk gets a copy of the common variables, so the values of one do not reach the
        // other.
        auto variables = environment;
        variables[kClerk] = std::to_string(clerk);
        variables[kValue] = values[clerk];
        variables[kMeeting] = folder.string();
        variables[kRecord] = recordOf(folder, clerk).string();
        race.add(std::move(variables));
    }
    SaveRaceResult result;
    // The exit codes are read by clerk number, that is, in the order the clerks were added.
    const std::vector<int> codes = race.run();
    int stood = 0, refused = 0;
    for (int clerk = 0; clerk < 2; ++clerk) {
        const std::string who = "clerk " + std::to_string(clerk) + " (" + values[clerk] + ")";
        if (codes[clerk] != 0) result.fault += who + " ended with " + std::to_string(codes[clerk]) + "; ";
        const ClerkRecord record = readRecord(recordOf(folder, clerk));
        // With the values A and B, the records "saved" from clerk 0 and "kept B" from clerk 1 give
        // stood = 1, refused = 1 and saved = "A", and fault stays empty. A clerk that kept some
        // other text than its own value counts as neither.
        if (record.window == "saved") {
            ++stood;
            result.saved = values[clerk];
            // A save that stood is told so ("已保存") and nothing else.
            for (const auto& text : record.dialogs)
                if (text != "已保存") result.fault += who + " saved and was told " + text + "; ";
        } else if (record.window == "kept " + values[clerk]) {
            ++refused;
            // Only the first dialog is compared with the refusal; later ones are not looked at.
            if (record.dialogs.empty() || record.dialogs.front() != refusal)
                result.fault += who + " kept the value but was told " +
                                (record.dialogs.empty() ? std::string("nothing") : record.dialogs.front()) + "; ";
        } else {
            result.fault += who + " ended with the window showing \"" + record.window + "\"; ";
        }
    }
    if (stood != 1 || refused != 1)
        result.fault += std::to_string(stood) + " saves stood and " + std::to_string(refused) + " were refused";
    return result;
}

}  // namespace testsupport
