#pragma once
// What the main window is given at start.
#include <chrono>
#include <filesystem>

namespace QelCloudClient {

struct TrayClientSettings {
    // The program's own executable; the connector lies beside it.
    std::filesystem::path programFile;
    // The font of the window's texts.
    std::filesystem::path fontFile;
    // The autostart desktop entry.
    std::filesystem::path autostartEntry;
    // Between two looks at the connector.
    std::chrono::milliseconds watchdogInterval{5000};
    // The record of the connectors it started (StartedProcessRecord), in its
    // own runtime folder; empty: none is kept.
    std::filesystem::path startedRecord;
};

}  // namespace QelCloudClient
