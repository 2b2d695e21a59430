#pragma once
// The host's own screens (its bills, its report viewer, its help), which
// this host does not have. Asking for one records the request and, where
// the user would have seen a window, tells the user through the dialog
// host which screen was asked for.
#include <string>
#include <vector>

namespace host {

struct ScreenRequest {
    std::string kind;    // "bill", "report", "help"
    std::string target;  // class type, form identifier or help file
    std::string detail;  // caption, topic ...
};

class HostScreens {
public:
    static void record(ScreenRequest request, bool notify);
    static std::vector<ScreenRequest> requests();
    static void clear();
};

}  // namespace host
