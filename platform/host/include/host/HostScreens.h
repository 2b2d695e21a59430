#pragma once
// The host's own screens (its bills, its report viewer, its help), which
// this host does not have. Asking for one records the request and, where
// the user would have seen a window, tells the user through the dialog
// host which screen was asked for.
//
// A request is kept in this process (requests()) and, when someone has
// logged in, written to the login's account set as a row of the host log
// t_HostLog with FSource 2 (LogSource): FFunctionID the kind, FDescription
// the target and the detail. recorded() reads those rows back, the latest
// first. A request that cannot be written (a read-only account set) is
// still told, as not recorded.
#include <cstdint>
#include <string>
#include <vector>

namespace host {

struct ScreenRequest {
    std::string kind;    // "bill", "report", "form", "help"
    std::string target;  // class type, form identifier or help file
    std::string detail;  // caption, topic ...
};

struct RecordedScreenRequest {
    std::string date;  // as the account set keeps it
    std::string userName;
    std::string kind;
    std::string description;  // target and detail
};

class HostScreens {
public:
    static constexpr int16_t LogSource = 2;

    static void record(ScreenRequest request, bool notify);
    static std::vector<ScreenRequest> requests();
    static void clear();

    // The requests in the current login's account set, the latest first.
    static std::vector<RecordedScreenRequest> recorded(size_t limit);
};

}  // namespace host
