// Stands in for the connector in the tray program's tests: writes the
// arguments it was started with, one a line, to the file named by
// CONNECTOR_ARGUMENTS_FILE (when set), then waits until it is ended. With
// CONNECTOR_OWN_GROUP set it first moves into a process group of its own,
// as a connector that manages its own children might.
#include <unistd.h>

#include <cstdlib>
#include <fstream>

int main(int argc, char** argv) {
    if (std::getenv("CONNECTOR_OWN_GROUP")) ::setpgid(0, 0);
    if (const char* file = std::getenv("CONNECTOR_ARGUMENTS_FILE")) {
        std::ofstream out(file, std::ios::app);
        out << "start";
        for (int i = 1; i < argc; ++i) out << "\n" << argv[i];
        out << "\n";
    }
    while (true) ::pause();
}
