// SPDX-License-Identifier: MIT
// kalvor-cli search on the five-organisation directory, and its agreement with the sqlite3
// shell running the printed statement (skipped where the shell is not installed).
#include "platform/Cp1251.h"
#include "support/TempDir.h"
#include "support/directory/DirectoryFixture.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>

namespace {

// An exitCode of −1 stays when a pipe cannot be made or when the child did not exit normally.
struct ProcessRun {
    int exitCode = -1;
    std::string out;
};

// Runs a program without a shell; stdin gets `input`, stdout is captured, stderr dropped.
ProcessRun run(const std::vector<std::string>& argv, const std::string& input = {}) {
    // in carries `input` to the child's stdin and out carries its stdout back. Each side closes
    // the pipe ends it does not use, so the reads and writes see end-of-file when the other side
    // is done.
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        freopen("/dev/null", "w", stderr);
        close(in[1]);
        close(out[0]);
        std::vector<char*> args;
        for (const auto& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        // Reached only if execvp fails. _exit leaves without running the parent's atexit handlers
        // or flushing its copied buffers.
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    if (!input.empty()) (void)!write(in[1], input.data(), input.size());
    // Closing the write end after the input is sent gives the child end-of-file on stdin.
    close(in[1]);
    ProcessRun r;
    char buffer[4096];
    // Reads until end-of-file, which comes once the child exits and its stdout copy closes, then
    // reaps the child.
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        r.out.append(buffer, n);
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by a signal also yields −1.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

class CliSearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The edition folder must hold a per-city subfolder, and settings must exist, before the
        // CLI is pointed at them.
        std::filesystem::create_directories(dir / "edition" / "Zarechinsk");
        std::filesystem::create_directories(dir / "settings");
        kalvor::test::writeCityKmap(dir / "edition" / "Zarechinsk",
                                    kalvor::test::fiveOrganisations());
    }
    ProcessRun search(std::vector<std::string> args) {
        // Every search runs against this fixture's edition and settings, with the caller's
        // arguments appended.
        std::vector<std::string> argv = {KALVOR_CLI_PATH, "search",
                                         "--edition",     (dir / "edition").string(),
                                         "--settings",    (dir / "settings").string()};
        argv.insert(argv.end(), args.begin(), args.end());
        return run(argv);
    }
    // Identifiers of the rows printed in text form ("id<TAB>name").
    static std::vector<std::string> ids(const std::string& out) {
        std::vector<std::string> v;
        std::stringstream s(out);
        // Lines without a tab, such as the statement and count lines, are skipped.
        for (std::string line; std::getline(s, line);) {
            auto tab = line.find('\t');
            if (tab != std::string::npos) v.push_back(line.substr(0, tab));
        }
        return v;
    }
    // Identifiers of the rows of the shell's quote mode (blobs as X'..', one row a line).
    static std::vector<std::string> shellIds(const std::string& out) {
        std::vector<std::string> v;
        std::stringstream s(out);
        for (std::string line; std::getline(s, line);)
            v.push_back(line.substr(0, line.find(',')));
        return v;
    }
    static std::string statement(const std::string& out) {
        auto at = out.find("statement: ");
        if (at == std::string::npos) return {};
        auto end = out.find('\n', at);
        // 11 is the length of "statement: ". If no newline follows, end is npos, the length is
        // huge, and substr stops at the end of the text.
        return out.substr(at + 11, end - at - 11);
    }
    kalvor::test::TempDir dir;
};

TEST_F(CliSearchTest, PrintsTitleStatementCountAndRowsAsJson) {
    auto r = search({"--name", "Луна", "--json"});
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "{\"title\": \"Название: Луна\", \"statement\": \"SELECT Contacts.* FROM "
                     "Contacts WHERE (Contacts.ContactName LIKE '%Луна%') ORDER BY "
                     "Contacts.ContactPriority DESC, Contacts.ContactName\", \"caption\": "
                     "\"Найдено: 1\", \"count\": 1, \"rows\": [{\"id\": 1, \"name\": \"Аптека "
                     "Луна\"}]}\n");
}

TEST_F(CliSearchTest, SeveralCriteriaRunTheCombinedSearch) {
    auto r = search({"--rubric", "Аптеки", "--street", "Ленина"});
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_EQ(ids(r.out), (std::vector<std::string>{"3", "1"}));
    r = search({"--street", "Ленина$Садовая", "--house", "10$7А", "--mode", "0"});
    EXPECT_EQ(ids(r.out), (std::vector<std::string>{"3", "1", "4"}));
    r = search({"--favourites"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("count: 0"), std::string::npos);
    r = search({"--start"});
    EXPECT_EQ(ids(r.out), (std::vector<std::string>{"2", "1"}));
}

TEST_F(CliSearchTest, BadArgumentsAreRefused) {
    // Malformed arguments exit with 2, and an edition folder that does not exist exits with 1.
    EXPECT_EQ(search({"--id", "x1"}).exitCode, 2);
    EXPECT_EQ(search({"--name", "a", "--mode", "5"}).exitCode, 2);
    EXPECT_EQ(search({"--name", "a", "--mode", "x"}).exitCode, 2);
    EXPECT_EQ(search({}).exitCode, 2);
    EXPECT_EQ(run({KALVOR_CLI_PATH, "search", "--edition", (dir / "none").string(), "--name", "a"})
                  .exitCode,
              1);
}

// The same rows in the same order as the sqlite3 shell gives for the printed statement.
// (Not for LIKE over Cyrillic text: the shell's LIKE reads CP1251 as UTF-8 and is wrong there.)
TEST_F(CliSearchTest, AgreesWithTheSqliteShell) {
    // The shell's own version check decides whether it is available.
    if (run({"sqlite3", "-version"}).exitCode != 0) GTEST_SKIP() << "no sqlite3 shell";
    const std::vector<std::vector<std::string>> cases = {
        {"--email", "MAIL", "--mode", "1"},
        {"--site", "www", "--mode", "2"},
        {"--phone", "22-33-44", "--email", "mail"},
        {"--rubric", "Аптеки", "--mode", "0"},
        {"--street", "Ленина", "--mode", "0"},
        {"--name", "Кафе Лира", "--mode", "0"},
        {"--start"},
        {"--id", "4"},
    };
    auto city = (dir / "edition" / "Zarechinsk" / "City.kmap").string();
    for (const auto& c : cases) {
        auto ours = search(c);
        ASSERT_EQ(ours.exitCode, 0) << c[0];
        // The printed statement is UTF-8 while the database holds CP1251 text, so the statement is
        // converted before the shell runs it.
        auto sql = kalvor::cp1251::fromUtf8(statement(ours.out));
        // The statement goes in on stdin with ";\n" appended. Quote mode prints each row on one
        // line with comma-separated values, which shellIds splits.
        auto shell = run({"sqlite3", "-batch", "-cmd", ".mode quote", city}, sql + ";\n");
        ASSERT_EQ(shell.exitCode, 0);
        EXPECT_EQ(shellIds(shell.out), ids(ours.out)) << c[0] << " " << statement(ours.out);
        // Guards against both sides agreeing on an empty result.
        EXPECT_FALSE(ids(ours.out).empty()) << c[0];
    }
}

} // namespace
