// SPDX-License-Identifier: MIT
// The help of the program (kalvor.chm and Data/Help.ktv) and the articles of the data set
// (Info/<name>.chm for every organisation with an article), built with chmcmd.
#include "EditionStep.h"
#include "directory/DemoDirectory.h"
#include "help/DemoHelp.h"

#include <atomic>
#include <fstream>
#include <mutex>
#include <optional>
#include <thread>

namespace kalvor::edition {
namespace {

constexpr int kCompilers = 6;

Status writeHelp(const City& city, const EditionFolders& folders) {
    if (auto built = online::writeChm(folders.program / "kalvor.chm", demoHelpProject()); !built)
        return built;
    const auto contents = folders.programData / "Help.ktv";
    std::ofstream out(contents, std::ios::binary | std::ios::trunc);
    const std::string lines = demoHelpContents();
    out.write(lines.data(), static_cast<std::streamsize>(lines.size()));
    if (!out) return Error{1, "cannot write " + contents.string()};

    // The help compiler spends most of its time waiting: several run side by side.
    std::vector<const directory::DirectoryData::Organisation*> withArticle;
    // The directory the edition writes: the city's own, or the demo one.
    const auto directory = city.directory ? *city.directory : composeDemoDirectory(city);
    for (const auto& o : directory.organisations)
        if (o.hasArticle) withArticle.push_back(&o);
    std::atomic<std::size_t> next{0};
    std::mutex failedLock;
    std::optional<Error> failed;
    auto work = [&] {
        for (std::size_t i; (i = next++) < withArticle.size();) {
            const auto& o = *withArticle[i];
            auto built = online::writeChm(
                folders.dataSet / "Info" / (o.articleLink + ".chm"),
                demoArticleProject(o.name, o.note, o.www, static_cast<std::uint32_t>(o.id)));
            if (!built) {
                std::lock_guard lock(failedLock);
                failed = built.error();
            }
        }
    };
    std::vector<std::thread> workers;
    for (int t = 0; t < kCompilers; ++t)
        workers.emplace_back(work);
    for (auto& w : workers)
        w.join();
    if (failed) return *failed;
    return Ok{};
}

const bool registered = registerStep({400, "help", &writeHelp});

} // namespace
} // namespace kalvor::edition
