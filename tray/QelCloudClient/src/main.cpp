// QelCloudClient: keeps the connector program beside it running, with a
// tray icon and a skinned window (see TrayClientApp.h and README.md).
#include <string>
#include <vector>

#include "TrayClientApp.h"

int main(int argc, char** argv) {
    std::vector<std::string> words(argv + 1, argv + argc);
    return QelCloudClient::TrayClientApp().run(words);
}
