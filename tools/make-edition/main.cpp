// SPDX-License-Identifier: MIT
// make-edition: writes a complete, deterministic demo edition of the directory.
//   make-edition [--preset tiny|demo|large] [--seed N] --out PROGRAM_FOLDER
#include "EditionStep.h"
#include "app/EditionInfo.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace kalvor;
using namespace kalvor::edition;

int main(int argc, char** argv) {
    Preset preset = Preset::Demo;
    std::uint32_t seed = 20261214;
    std::filesystem::path out;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        std::string next = i + 1 < argc ? argv[i + 1] : "";
        if (a == "--preset") {
            ++i;
            if (next == "tiny")
                preset = Preset::Tiny;
            else if (next == "demo")
                preset = Preset::Demo;
            else if (next == "large")
                preset = Preset::Large;
            else {
                std::fprintf(stderr, "make-edition: unknown preset '%s'\n", next.c_str());
                return 2;
            }
        } else if (a == "--seed") {
            ++i;
            seed = static_cast<std::uint32_t>(std::strtoul(next.c_str(), nullptr, 10));
        } else if (a == "--out") {
            ++i;
            out = next;
        } else {
            std::fprintf(
                stderr, "usage: make-edition [--preset tiny|demo|large] [--seed N] --out FOLDER\n");
            return 2;
        }
    }
    if (out.empty()) {
        std::fprintf(stderr, "make-edition: --out FOLDER is required\n");
        return 2;
    }
    EditionFolders folders;
    folders.program = out;
    folders.programData = out / "Data";
    folders.dataSet = out / std::string(editionInfo().dataSetFolderName);
    folders.database = folders.dataSet / "Database";
    std::error_code ec;
    for (const auto& f :
         {folders.program, folders.programData, folders.dataSet, folders.database}) {
        std::filesystem::create_directories(f, ec);
        if (ec) {
            std::fprintf(stderr, "make-edition: cannot create %s: %s\n", f.c_str(),
                         ec.message().c_str());
            return 1;
        }
    }
    auto started = std::chrono::steady_clock::now();
    City city = buildCity(preset, seed);
    for (const auto& step : steps()) {
        auto status = step.write(city, folders);
        if (!status) {
            std::fprintf(stderr, "make-edition: step '%s' failed: %s\n", step.name.c_str(),
                         status.error().message.c_str());
            return 1;
        }
    }
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - started);
    std::printf("make-edition: wrote %s in %lld ms\n", out.c_str(),
                static_cast<long long>(ms.count()));
    return 0;
}
