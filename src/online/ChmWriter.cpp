// SPDX-License-Identifier: MIT
#include "online/ChmWriter.h"

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

// The process environment, handed to posix_spawnp so that chmcmd inherits it.
extern char** environ;

namespace kalvor::online {
namespace {

bool writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::error_code ec;
    // Creates parent folders for nested paths such as "images/a.png"; an error here is ignored,
    // since the stream below then fails and false is returned.
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

std::string readFile(const std::filesystem::path& path) {
    // Reads the whole file as bytes; used only for chmcmd's log.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Escapes &, < and " for attribute values in double quotes; every other byte, UTF-8 included,
// passes unchanged.
std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '"')
            out += "&quot;";
        else
            out += c;
    }
    return out;
}

// Opens one outer <ul>, then before each entry opens or closes lists until `depth` matches the
// entry's depth; a jump of two levels opens two lists at once. The last loop closes from the
// current depth down to 0 inclusive, outer list included: for depths 0, 1, 1 it writes one <ul>
// before the second entry and two </ul> at the end.
std::string contentsFile(const std::vector<ChmContentsEntry>& entries) {
    std::string hhc = "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                      "charset=utf-8\"></head><body>\n<ul>\n";
    int depth = 0;
    for (const auto& e : entries) {
        for (; depth < e.depth; ++depth)
            hhc += "<ul>\n";
        for (; depth > e.depth; --depth)
            hhc += "</ul>\n";
        hhc += "<li><object type=\"text/sitemap\"><param name=\"Name\" value=\"" + escaped(e.name) +
               "\"><param name=\"Local\" value=\"" + escaped(e.local) + "\"></object>\n";
    }
    for (; depth >= 0; --depth)
        hhc += "</ul>\n";
    return hhc + "</body></html>\n";
}

// Runs chmcmd on `project` inside `folder`; its output goes to `log`.
int runChmcmd(const std::filesystem::path& folder, const std::string& project,
              const std::filesystem::path& log) {
    // Actions run in the child in this order: change into `folder`, open the log truncated as
    // standard output, then copy standard output onto standard error, so both streams land in the
    // log.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // argv needs mutable char pointers, so the words are copied into local strings whose buffers
    // can be handed out.
    std::string cmd = "chmcmd", scan = "--no-html-scan", proj = project;
    char* argv[] = {cmd.data(), scan.data(), proj.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, "chmcmd", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // A spawn failure, for example chmcmd not found on PATH, a failed wait or an end by signal all
    // give -1; otherwise chmcmd's exit code is returned.
    if (rc != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

Status writeChm(const std::filesystem::path& out, const ChmProject& p) {
    // mkdtemp replaces the trailing XXXXXX in place, so `pattern` then names the created folder.
    std::string pattern = (std::filesystem::temp_directory_path() / "kalvor-chm-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return Error{1, "cannot create a temporary folder"};
    const std::filesystem::path folder = pattern;
    // Removes the temporary folder on every return from here on, error returns included; the
    // result has been copied out by then.
    struct Cleanup {
        std::filesystem::path f;
        ~Cleanup() {
            std::error_code ec;
            std::filesystem::remove_all(f, ec);
        }
    } cleanup{folder};

    // The project uses CRLF line ends. Its compiled file name is fixed as out.chm, the name looked
    // for after chmcmd runs.
    std::string hhp = "[OPTIONS]\r\nCompiled file=out.chm\r\nDefault topic=" + p.defaultTopic +
                      "\r\nLanguage=0x419\r\nTitle=" + p.title + "\r\n";
    if (!p.contents.empty()) {
        hhp += "Contents file=contents.hhc\r\n";
        if (!writeFile(folder / "contents.hhc", contentsFile(p.contents)))
            return Error{1, "cannot write the contents file"};
    }
    hhp += "\r\n[FILES]\r\n";
    // Each file is written under the folder and listed in [FILES] in the given order; the first
    // write that fails ends the build.
    for (const auto& f : p.files) {
        if (!writeFile(folder / f.path, f.bytes)) return Error{1, "cannot write " + f.path};
        hhp += f.path + "\r\n";
    }
    if (!writeFile(folder / "project.hhp", hhp)) return Error{1, "cannot write the project"};

    const int rc = runChmcmd(folder, "project.hhp", folder / "chmcmd.log");
    std::error_code ec;
    // A non-zero exit code and a missing out.chm both count as failure; a negative code gives the
    // "could not be started" text, any other failure the log's text.
    if (rc != 0 || !std::filesystem::exists(folder / "out.chm"))
        return Error{2, rc < 0
                            ? std::string("chmcmd could not be started (Debian package fp-utils)")
                            : "chmcmd failed: " + readFile(folder / "chmcmd.log")};
    // An error creating the folders is not reported by itself; the copy then fails and its error
    // is the one returned.
    std::filesystem::create_directories(out.parent_path(), ec);
    std::filesystem::copy_file(folder / "out.chm", out,
                               std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) return Error{1, "cannot write " + out.string() + ": " + ec.message()};
    return Ok{};
}

} // namespace kalvor::online
