#pragma once
// The command words that a later start hands over to the running instance
// (the tray menu's two commands, and what a user or a test needs without a
// display):
//
//   show           shows the window (the tray menu's first command)
//   exit           ends the connector and the program (its second)
//   status         icon, tip, window, connector, autorun box, hover, drags
//   render FILE    writes the window's pixels as a PNG file
//   move X Y       the mouse moves to (X, Y) in client coordinates
//   click X Y      the left button is pressed at (X, Y)
//   about [FILE]   the About box: its texts, and its picture into FILE
//
// Each answer is text; a refused command's begins "error: ".
#include <string>
#include <string_view>
#include <vector>

#include "TrayClientDlg.h"

namespace QelCloudClient {

class TrayCommands {
public:
    explicit TrayCommands(TrayClientDlg& window);

    static bool isCommandWord(std::string_view word);
    // The words whose argument is a file, which a later start makes absolute.
    static bool takesFile(std::string_view word);
    static std::string usage();

    std::string run(const std::vector<std::string>& words);

private:
    std::string status() const;

    TrayClientDlg& window_;
};

}  // namespace QelCloudClient
