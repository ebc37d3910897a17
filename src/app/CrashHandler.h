// SPDX-License-Identifier: MIT
#pragma once
// On a fatal signal (segmentation fault, bus error, illegal instruction, arithmetic error,
// abort) writes "crash-report.txt" into the report folder (the settings folder; the current
// folder when it is empty) with the installation's identity in the field "ID", then lets the
// signal end the process as it would have.
#include <filesystem>
#include <string>

namespace kalvor {

void installCrashHandler(const std::filesystem::path& reportFolder, const std::string& uniqueId,
                         const std::string& version);

// The report text the handler writes (also used by tests).
std::string crashReportText(int signal, const std::string& uniqueId, const std::string& version);

} // namespace kalvor
