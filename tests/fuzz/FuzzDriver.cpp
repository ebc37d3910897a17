// SPDX-License-Identifier: MIT
// The plain driver of a fuzz target in the normal build (the fuzz build links libFuzzer's
// instead). Without --smoke it runs the target once on every file given, folders searched
// through; with --smoke S it runs every input once and then deterministic mutations of them
// (bit flips, interesting values, cuts, splices, dictionary words) until S seconds have passed.
//
//   fuzz_x [--smoke S] [--dict FILE] [--max-len N] [--timeout S] [--if-present DIR] PATH...
//
// A crash, a failed check, a sanitizer report or an input running past --timeout writes the
// input to "<target>-crash-<pid>" in the current folder before the process ends.
#include "FuzzSupport.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

struct Input {
    std::string name;
    Bytes bytes;
};

// The input being run, for the crash handlers (which may only use what is set up before).
const std::uint8_t* g_data = nullptr;
std::size_t g_size = 0;
char g_dumpPath[4096] = {};
volatile std::sig_atomic_t g_dumped = 0;

void writeAll(int fd, const void* data, std::size_t size) {
    const auto* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::write(fd, p, size);
        if (n <= 0) return;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
}

void say(const char* text) {
    writeAll(2, text, std::strlen(text));
}

// Async-signal-safe: open, write, close.
void dumpInput() {
    if (g_dumped || !g_data) return;
    g_dumped = 1;
    int fd = ::open(g_dumpPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return;
    writeAll(fd, g_data, g_size);
    ::close(fd);
    say("fuzz driver: the input is written to ");
    say(g_dumpPath);
    say("\n");
}

void onFatalSignal(int sig) {
    if (sig == SIGALRM) say("fuzz driver: the input ran past the time limit\n");
    dumpInput();
    std::signal(sig, SIG_DFL);
    std::raise(sig == SIGALRM ? SIGABRT : sig);
}

void installHandlers(const std::string& target) {
    std::snprintf(g_dumpPath, sizeof g_dumpPath, "%s-crash-%d", target.c_str(),
                  static_cast<int>(::getpid()));
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGALRM})
        std::signal(sig, onFatalSignal);
    if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(dumpInput);
}

void run(const Bytes& bytes, unsigned timeoutSeconds) {
    // libFuzzer hands the target a buffer of exactly the input's size; so does this driver,
    // so that reading one byte too far is caught by the address sanitizer here too.
    std::unique_ptr<std::uint8_t[]> copy(new std::uint8_t[bytes.size() + (bytes.empty() ? 1 : 0)]);
    std::copy(bytes.begin(), bytes.end(), copy.get());
    g_data = copy.get();
    g_size = bytes.size();
    ::alarm(timeoutSeconds);
    LLVMFuzzerTestOneInput(copy.get(), bytes.size());
    ::alarm(0);
    g_data = nullptr;
}

Bytes readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void collect(const fs::path& path, std::vector<Input>& out) {
    std::error_code ec;
    if (fs::is_regular_file(path, ec)) {
        out.push_back({path.string(), readFile(path)});
        return;
    }
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(path, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
        if (it->path().filename().string().starts_with('.')) continue;
        if (it->is_regular_file(ec)) files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    for (const auto& f : files)
        out.push_back({f.string(), readFile(f)});
}

// A dictionary in libFuzzer's form: one quoted word a line (name="word"), with \\, \" and
// \xNN escapes; "#" starts a comment line.
std::vector<Bytes> readDictionary(const fs::path& path) {
    std::vector<Bytes> words;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        auto open = line.find('"');
        auto close = line.rfind('"');
        if (line.empty() || line[0] == '#' || open == std::string::npos || close <= open) continue;
        Bytes word;
        for (std::size_t i = open + 1; i < close; ++i) {
            if (line[i] != '\\' || i + 1 >= close) {
                word.push_back(static_cast<std::uint8_t>(line[i]));
            } else if (line[i + 1] == 'x' && i + 3 < close) {
                word.push_back(
                    static_cast<std::uint8_t>(std::stoi(line.substr(i + 2, 2), nullptr, 16)));
                i += 3;
            } else {
                word.push_back(static_cast<std::uint8_t>(line[++i]));
            }
        }
        if (!word.empty()) words.push_back(std::move(word));
    }
    return words;
}

// splitmix64: a small generator whose sequence is the same on every machine.
class Random {
public:
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    std::size_t below(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(next() % n); }

private:
    std::uint64_t state_ = 0x4B414C564F52ull;
};

class Mutator {
public:
    Mutator(const std::vector<Input>& pool, std::vector<Bytes> words, std::size_t maxLen)
        : pool_(pool), words_(std::move(words)), maxLen_(maxLen) {}

    Bytes next() {
        Bytes b = pool_.empty() ? Bytes{} : pool_[rng_.below(pool_.size())].bytes;
        const std::size_t steps = 1 + rng_.below(4);
        for (std::size_t i = 0; i < steps; ++i)
            mutate(b);
        if (b.size() > maxLen_) b.resize(maxLen_);
        return b;
    }

private:
    void mutate(Bytes& b) {
        switch (rng_.below(b.empty() ? 1 : 9)) {
        case 0: // insert random bytes
            b.insert(b.begin() + static_cast<std::ptrdiff_t>(rng_.below(b.size() + 1)),
                     1 + rng_.below(8), static_cast<std::uint8_t>(rng_.next()));
            break;
        case 1: // flip a bit
            b[rng_.below(b.size())] ^= static_cast<std::uint8_t>(1u << rng_.below(8));
            break;
        case 2: // a random byte
            b[rng_.below(b.size())] = static_cast<std::uint8_t>(rng_.next());
            break;
        case 3: // an interesting little-endian value of 1, 2 or 4 bytes
        {
            static const std::uint32_t values[] = {
                0,          1,          0x7F,       0x80, 0xFF, 0x7FFF, 0x8000, 0xFFFF,
                0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 16,   64,   100,    255,    256};
            const std::uint32_t v = values[rng_.below(std::size(values))];
            const std::size_t width = std::size_t{1} << rng_.below(3);
            const std::size_t at = rng_.below(b.size());
            for (std::size_t i = 0; i < width && at + i < b.size(); ++i)
                b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
            break;
        }
        case 4: // cut the tail
            b.resize(rng_.below(b.size()));
            break;
        case 5: // erase a chunk
        {
            const std::size_t at = rng_.below(b.size());
            const std::size_t n = 1 + rng_.below(std::min<std::size_t>(b.size() - at, 64));
            b.erase(b.begin() + static_cast<std::ptrdiff_t>(at),
                    b.begin() + static_cast<std::ptrdiff_t>(at + n));
            break;
        }
        case 6: // repeat a chunk
        {
            const std::size_t at = rng_.below(b.size());
            const std::size_t n = 1 + rng_.below(std::min<std::size_t>(b.size() - at, 64));
            Bytes chunk(b.begin() + static_cast<std::ptrdiff_t>(at),
                        b.begin() + static_cast<std::ptrdiff_t>(at + n));
            b.insert(b.begin() + static_cast<std::ptrdiff_t>(rng_.below(b.size() + 1)),
                     chunk.begin(), chunk.end());
            break;
        }
        case 7: // splice: the head of this input, the tail of another
        {
            if (pool_.empty()) break;
            const Bytes& other = pool_[rng_.below(pool_.size())].bytes;
            b.resize(rng_.below(b.size() + 1));
            const std::size_t from = rng_.below(other.size() + 1);
            b.insert(b.end(), other.begin() + static_cast<std::ptrdiff_t>(from), other.end());
            break;
        }
        default: // a dictionary word, inserted or written over
        {
            if (words_.empty()) break;
            const Bytes& w = words_[rng_.below(words_.size())];
            const std::size_t at = rng_.below(b.size() + 1);
            if (rng_.below(2) == 0) {
                b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), w.begin(), w.end());
            } else {
                for (std::size_t i = 0; i < w.size() && at + i < b.size(); ++i)
                    b[at + i] = w[i];
            }
            break;
        }
        }
    }

    const std::vector<Input>& pool_;
    std::vector<Bytes> words_;
    std::size_t maxLen_;
    Random rng_;
};

int usage(const char* self) {
    std::fprintf(stderr,
                 "usage: %s [--smoke SECONDS] [--dict FILE] [--max-len N] [--timeout SECONDS]\n"
                 "          [--if-present DIR]... PATH...\n",
                 self);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
    const std::string target = fs::path(argv[0]).filename().string();
    double smokeSeconds = -1;
    unsigned timeout = 25;
    std::size_t maxLen = 0;
    std::vector<Bytes> words;
    std::vector<Input> inputs;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--smoke" && hasValue) {
            smokeSeconds = std::atof(argv[++i]);
        } else if (a == "--dict" && hasValue) {
            words = readDictionary(argv[++i]);
        } else if (a == "--max-len" && hasValue) {
            maxLen = static_cast<std::size_t>(std::atoll(argv[++i]));
        } else if (a == "--timeout" && hasValue) {
            timeout = static_cast<unsigned>(std::atoi(argv[++i]));
        } else if (a == "--if-present" && hasValue) {
            std::error_code ec;
            if (fs::exists(argv[++i], ec)) collect(argv[i], inputs);
        } else if (a.starts_with("--")) {
            return usage(argv[0]);
        } else {
            std::error_code ec;
            if (!fs::exists(a, ec)) {
                std::fprintf(stderr, "%s: no such file or folder: %s\n", target.c_str(), a.c_str());
                return 2;
            }
            collect(a, inputs);
        }
    }
    installHandlers(target);

    const auto started = std::chrono::steady_clock::now();
    for (const auto& input : inputs)
        run(input.bytes, timeout);
    std::size_t mutations = 0;
    if (smokeSeconds > 0) {
        std::size_t longest = 4096;
        for (const auto& input : inputs)
            longest = std::max(longest, input.bytes.size());
        Mutator mutator(inputs, std::move(words), maxLen > 0 ? maxLen : longest);
        const auto budget = std::chrono::duration<double>(smokeSeconds);
        while (std::chrono::steady_clock::now() - started < budget) {
            // Batches keep the clock out of the way of quick targets.
            for (int n = 0; n < 16; ++n, ++mutations)
                run(mutator.next(), timeout);
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("%s: %zu inputs replayed, %zu mutations, %.1f s\n", target.c_str(), inputs.size(),
                mutations, seconds);
    return 0;
}
