// Stands in for the connector in the tray program's tests: writes the
// arguments it was started with, one a line, to the file named by
// CONNECTOR_ARGUMENTS_FILE (when set), then waits until it is ended.
#include <unistd.h>

#include <cstdlib>
#include <fstream>

int main(int argc, char** argv) {
    if (const char* file = std::getenv("CONNECTOR_ARGUMENTS_FILE")) {
        std::ofstream out(file, std::ios::app);
        out << "start";
        for (int i = 1; i < argc; ++i) out << "\n" << argv[i];
        out << "\n";
    }
    while (true) ::pause();
}
