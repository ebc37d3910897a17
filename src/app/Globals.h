// SPDX-License-Identifier: MIT
#pragma once
// Program-wide state built by global initialisation before any window exists: the edition,
// its folders, the installation's identity and the main settings store.
#include "Config.h"
#include "EditionInfo.h"
#include "MessageReporter.h"
#include "platform/InstanceLock.h"
#include "platform/UserValues.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace kalvor {

struct Folders {
    std::filesystem::path program;     // folder of the executable
    std::filesystem::path dataSet;     // program + data-set folder name
    std::filesystem::path database;    // dataSet/Database
    std::filesystem::path programData; // program/Data
    std::filesystem::path settings;    // per-user; empty when it could not be created
    // A per-user file: inside the settings folder, or relative to the current folder.
    std::filesystem::path settingsFile(const std::string& name) const;
    // The folder per-user files go to: the settings folder, or the current folder without one.
    std::filesystem::path perUserFolder() const;
};

struct Globals {
    const EditionInfo* edition = nullptr;
    Folders folders;
    std::string uniqueId;  // the installation's GUID text, or "Error"
    bool feedback = false; // takes part in the quality programme
    int afterInstall = 0;  // "AfterInstall" as read at this start (then reset to 0)
    std::unique_ptr<InstanceLock> lock;
    UserValues* userValues = nullptr; // the per-user values read at start; outlives the windows
    std::vector<std::string> externalAddressNames; // the external address lists of the main window
    std::vector<std::string> externalAddressPaths;
    TConfig config; // main settings store with its defaults
};

enum class InitOutcome { Continue, Exit };

struct InitOptions {
    std::filesystem::path programFolder;  // empty: the executable's folder
    std::filesystem::path settingsFolder; // empty: the per-user folder of the edition
    bool installCrashHandler = true;
};

// Global initialisation. Exit means "end the process now with code 0" (a required file is
// missing; the user has been told). Nothing is written into the settings folder on Exit.
InitOutcome globalInit(Globals& g, MessageReporter& reporter, UserValues& values,
                       const InitOptions& options);

// Per-user values of the installation's identity, applied at every start.
void applyIdentity(Globals& g, UserValues& values);

// The text of the integrity warning for a missing required file (three lines).
std::string integrityMessage(const EditionInfo& edition);
// The text of the old-system warning (four lines); kept for editions built where it applies.
std::string oldSystemMessage();

} // namespace kalvor
