#pragma once
// Two clerks' processes saving one record that both have read, each with
// another value: a ProcessRace of two racers that meet (RacerMeeting.h)
// after their windows read the record and typed, and then both save. At most
// one save may stand; the other clerk must be told in the words given and
// keep what was typed.
//
//     TEST(CounterSaveClerk, Run) {                 // the racer's body
//         if (!testsupport::isSaveRaceClerk()) GTEST_SKIP() << "runs only as a clerk of the race";
//         ...log in with the test's own variables...
//         testsupport::SaveRaceClerk clerk;
//         clerk.typeValue = [](const std::string& v) { return "pick lvInfo K_1\nclick cmdModify\nset txtName " + v; };
//         clerk.save = "click btnOk";
//         clerk.window = "frmCounterEdit";
//         clerk.unsavedValue = [](ui::Form* edit) { ...the value it still holds unsaved, "" once saved... };
//         clerk.close = [](bool saved) { return saved ? "click cmdOK" : "click btnCancel\nclick cmdOK"; };
//         testsupport::runSaveRaceClerk(clerk, [] { ...show the window modally... });
//     }
//     TEST(CounterSave, ...) {
//         auto race = testsupport::runSaveRace("CounterSaveClerk.Run", folder, {{"MY_LOGIN", ...}},
//                                              {"甲", "乙"}, "记录已被其他用户修改，请重新读取！");
//         EXPECT_EQ(race.fault, "");
//         EXPECT_EQ(...stored value..., race.saved);
//     }
#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace ui {
class Form;
}

namespace testsupport {

// What one clerk does, as script lines (ui/Script.h) and checks of the window.
struct SaveRaceClerk {
    // Opens the record and types the clerk's value.
    std::function<std::string(const std::string& value)> typeValue;
    // Saves.
    std::string save;
    // The name of the window that holds the value.
    std::string window;
    // After the save: the value that window (nullptr when it has closed)
    // still holds unsaved, "" when it saved.
    std::function<std::string(ui::Form* window)> unsavedValue;
    // Closes what is open, the save having stood or not.
    std::function<std::string(bool saved)> close;
};

// Whether this process is a clerk of a save race.
bool isSaveRaceClerk();

// In a clerk's process: runs the clerk's script against what `showWindow`
// shows (modally, under a fresh ui::Session whose dialogs are answered as
// DialogRecorder does; what is left when it returns, after a save that
// closed it, runs after it) and writes down what the clerk was told and saw.
// std::runtime_error when the script was not used up.
void runSaveRaceClerk(const SaveRaceClerk& clerk, const std::function<void()>& showWindow);

struct SaveRaceResult {
    std::string saved;  // the value whose save stood ("" none)
    std::string fault;  // what went otherwise than one save standing and the other told ("" none)
};

// Runs the race: the racers are `racerTest` run with `environment` and each
// one's value, meeting in `folder` (which holds nothing of another race).
SaveRaceResult runSaveRace(const std::string& racerTest, const std::filesystem::path& folder,
                           const std::map<std::string, std::string>& environment,
                           const std::array<std::string, 2>& values, const std::string& refusal);

}  // namespace testsupport
