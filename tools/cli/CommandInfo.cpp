// SPDX-License-Identifier: MIT
// kalvor-cli info [--json] [--edition DIR]: the edition's constants, its folders, which of
// the sixteen required files exist, then the sections other areas add.
#include "CommandRegistry.h"
#include "app/EditionInfo.h"
#include "app/RequiredFiles.h"
#include "platform/FileLookup.h"
#include "platform/UserFolders.h"

#include <cstdio>

namespace kalvor::cli {
namespace {

// Exit code 1 means that at least one required file is missing; what the sections report does not
// affect it.
int runInfo(const std::vector<std::string>& args) {
    const bool json = hasFlag(args, "--json");
    const EditionInfo& e = editionInfo();
    const EditionPaths paths = editionPaths(args);
    std::string dataSetName(e.dataSetFolderName);
    // Trailing slashes are removed only for display, so "Data/" shows as "Data". The settings
    // folder below is still computed from the untrimmed name.
    while (!dataSetName.empty() && dataSetName.back() == '/')
        dataSetName.pop_back();
    const auto settings = settingsFolderPath(e.dataSetFolderName);

    struct FileState {
        std::string name;
        std::filesystem::path path;
        bool exists;
    };
    std::vector<FileState> files;
    int missing = 0;
    for (const auto& f : kRequiredFiles) {
        // Each required file is looked up under either the program folder or the data-set folder,
        // as its entry says.
        const auto& base = f.folder == RequiredFolder::Program ? paths.program : paths.dataSet;
        auto found = findNoCase(base, f.relative);
        // The lookup ignores letter case. A missing file is listed with the path it would have, so
        // the listing always shows where it is expected.
        files.push_back({std::string(f.relative), found ? *found : resolveNoCase(base, f.relative),
                         found.has_value()});
        missing += found ? 0 : 1;
    }

    // Sections are filled in the order infoSections returns them, and each one writes into its own
    // output slot.
    auto sections = infoSections();
    std::vector<InfoOutput> outputs(sections.size());
    for (size_t i = 0; i < sections.size(); ++i)
        sections[i].fill(paths, outputs[i]);

    if (json) {
        std::printf(
            "{\n  \"edition\": {\"title\": %s, \"city\": %s, \"version\": %s, \"editionNumber\": "
            "%u, "
            "\"editionMonth\": %s, \"dataSetFolder\": %s, \"registrySubkey\": %s, "
            "\"minScale\": %g, \"maxScale\": %g, \"addressScale\": %g, "
            "\"switches\": {\"transport\": %d, \"gps\": %d, \"help\": %d}},\n",
            jsonString(std::string(e.title)).c_str(), jsonString(std::string(e.cityName)).c_str(),
            jsonString(std::string(e.version)).c_str(), e.editionNumber,
            jsonString(std::string(e.editionMonth)).c_str(), jsonString(dataSetName).c_str(),
            jsonString(std::string(e.registrySubkey)).c_str(), e.minScale, e.maxScale,
            e.addressScale, e.transportSwitch, e.gpsSwitch, e.helpSwitch);
        std::printf(
            "  \"folders\": {\"program\": %s, \"dataSet\": %s, \"database\": %s, \"settings\": "
            "%s},\n",
            jsonString(paths.program.string()).c_str(), jsonString(paths.dataSet.string()).c_str(),
            jsonString(paths.database.string()).c_str(), jsonString(settings.string()).c_str());
        std::printf("  \"requiredFiles\": [\n");
        // Every entry except the last is followed by a comma.
        for (size_t i = 0; i < files.size(); ++i)
            std::printf("    {\"name\": %s, \"path\": %s, \"exists\": %s}%s\n",
                        jsonString(files[i].name).c_str(),
                        jsonString(files[i].path.string()).c_str(),
                        files[i].exists ? "true" : "false", i + 1 < files.size() ? "," : "");
        std::printf("  ],\n  \"complete\": %s", missing == 0 ? "true" : "false");
        // Sections with empty JSON are left out. The others are inserted as raw text under their
        // key, so their json must already be valid JSON.
        for (size_t i = 0; i < sections.size(); ++i)
            if (!outputs[i].json.empty())
                std::printf(",\n  %s: %s", jsonString(sections[i].key).c_str(),
                            outputs[i].json.c_str());
        std::printf("\n}\n");
    } else {
        std::printf("%s, version %s, edition %u (%s)\n", std::string(e.title).c_str(),
                    std::string(e.version).c_str(), e.editionNumber,
                    std::string(e.editionMonth).c_str());
        std::printf("program folder:  %s\ndata-set folder: %s\nsettings folder: %s\n",
                    paths.program.c_str(), paths.dataSet.c_str(), settings.c_str());
        // The present count is total minus missing, so 16 files with 2 missing prints "14 of 16".
        std::printf("required files:  %d of %zu present\n",
                    static_cast<int>(files.size()) - missing, files.size());
        for (const auto& f : files)
            std::printf("  [%s] %s\n", f.exists ? "ok" : "missing", f.name.c_str());
        // Each section's text is printed exactly as given, so it must supply its own newlines.
        for (const auto& o : outputs)
            std::printf("%s", o.text.c_str());
    }
    return missing == 0 ? 0 : 1;
}

const bool registered = registerCommand(
    {"info", "info [--json] [--edition DIR]   edition, folders, required files and data counts",
     &runInfo});

} // namespace
} // namespace kalvor::cli
