// SPDX-License-Identifier: MIT
// fuzz-seed-prep: turns files of a generated edition into the seeds of one fuzz target.
//
//   fuzz-seed-prep EDITION_FOLDER OUT_FOLDER PREFIX:NAME...
//
// A SPEC is PREFIX:NAME. NAME is a file name looked up anywhere below EDITION_FOLDER without
// regard to case; the seed OUT_FOLDER/NAME is PREFIX (hex digits, "-" for none: the bytes a
// target reads before the file, such as its kind byte) followed by the file. Fails when a
// named file is missing, so that a renamed edition file is noticed at build time.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

fs::path find(const fs::path& root, const std::string& name) {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::end(it);
         it.increment(ec))
        if (it->is_regular_file(ec) && lower(it->path().filename().string()) == lower(name))
            return it->path();
    return {};
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: fuzz-seed-prep EDITION_FOLDER OUT_FOLDER PREFIX:NAME...\n");
        return 2;
    }
    const fs::path edition = argv[1], out = argv[2];
    fs::create_directories(out);
    for (int i = 3; i < argc; ++i) {
        const std::string seed = argv[i];
        const auto colon = seed.find(':');
        if (colon == std::string::npos) {
            std::fprintf(stderr, "fuzz-seed-prep: bad seed name %s\n", seed.c_str());
            return 2;
        }
        const std::string prefix = seed.substr(0, colon), name = seed.substr(colon + 1);
        const fs::path from = find(edition, name);
        if (from.empty()) {
            std::fprintf(stderr, "fuzz-seed-prep: no %s in %s\n", name.c_str(), edition.c_str());
            return 1;
        }
        std::string bytes;
        for (std::size_t h = 0; prefix != "-" && h + 1 < prefix.size(); h += 2)
            bytes.push_back(static_cast<char>(std::stoi(prefix.substr(h, 2), nullptr, 16)));
        std::ifstream in(from, std::ios::binary);
        bytes.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        std::ofstream(out / (prefix == "-" ? name : prefix + "-" + name), std::ios::binary)
            << bytes;
    }
    return 0;
}
