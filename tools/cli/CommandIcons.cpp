// SPDX-License-Identifier: MIT
// kalvor-cli icons: what an icon library file holds.
//   icons (FILE | --builtin) [--json]
// One line per icon (its key, size, colour depth, see-through colour); --builtin lists the
// program's own library "Default". JSON: {"library", "flag", "icons": [{"name", "width",
// "height", "bits", "transparent", "transparentColor"}]} with names as the library keys them
// and the colour as a TColor number. Damage is reported on stderr (exit code 1) after what
// was read before it; a file that cannot be read gives exit code 2.
#include "CommandRegistry.h"

#include "mapengine/render/IconLibraryFile.h"
#include "mapengine/render/OrxIconList.h"
#include "platform/Cp1251.h"

#include <QFile>

#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

namespace kalvor::cli {
namespace {

struct TIconInfo {
    std::string name; // UTF-8
    int width = 0, height = 0, bits = 0;
    bool transparent = false;
    std::uint32_t colour = 0;
};

TIconInfo infoOf(const render::TIconFileEntry& e) {
    TIconInfo i;
    i.name = cp1251::toUtf8(render::IconKey(e.Name));
    i.transparent = e.Transparent;
    i.colour = e.TransparentColor;
    if (const auto size = render::BmpSize(e.Image)) {
        i.width = size->Width;
        i.height = size->Height;
        std::uint16_t bits = 0;
        std::memcpy(&bits, e.Image.data() + 28, 2);
        i.bits = bits;
    }
    return i;
}

int runIcons(const std::vector<std::string>& args) {
    std::vector<std::uint8_t> bytes;
    std::string source;
    if (hasFlag(args, "--builtin")) {
        QFile resource(QStringLiteral(":/ICONLIB"));
        if (!resource.open(QIODevice::ReadOnly)) {
            std::cerr << "icons: the built-in library is missing\n";
            return 2;
        }
        const QByteArray all = resource.readAll();
        bytes.assign(all.begin(), all.end());
        source = "built-in";
    } else {
        const auto files = positional(args, {});
        if (files.size() != 1) {
            std::cerr << "usage: icons (FILE | --builtin) [--json]\n";
            return 2;
        }
        source = files[0];
        std::ifstream in(source, std::ios::binary);
        if (!in) {
            std::cerr << "icons: cannot open " << source << "\n";
            return 2;
        }
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    auto read = render::ReadIconLibrary(bytes);
    if (!read) {
        std::cerr << "icons: " << source << ": " << read.error().message << "\n";
        return 2;
    }
    const render::TIconLibraryFile& lib = read->Library;
    std::vector<TIconInfo> icons;
    for (const auto& e : lib.Entries)
        icons.push_back(infoOf(e));
    if (hasFlag(args, "--json")) {
        std::ostringstream out;
        out << "{\"library\": " << jsonString(cp1251::toUtf8(lib.Name))
            << ", \"flag\": " << lib.Flag << ", \"icons\": [";
        for (std::size_t k = 0; k < icons.size(); ++k) {
            const TIconInfo& i = icons[k];
            out << (k ? ", " : "") << "{\"name\": " << jsonString(i.name)
                << ", \"width\": " << i.width << ", \"height\": " << i.height
                << ", \"bits\": " << i.bits
                << ", \"transparent\": " << (i.transparent ? "true" : "false")
                << ", \"transparentColor\": " << i.colour << "}";
        }
        out << "]}\n";
        std::cout << out.str();
    } else {
        std::cout << "library " << cp1251::toUtf8(lib.Name) << " (flag " << lib.Flag << "), "
                  << icons.size() << " icons\n";
        for (const TIconInfo& i : icons)
            std::cout << "  " << i.name << "  " << i.width << "x" << i.height << ", " << i.bits
                      << " bits" << (i.transparent ? ", see-through colour " : ", colour ")
                      << i.colour << "\n";
    }
    if (!read->Damage.empty()) {
        std::cerr << "icons: " << source << ": " << read->Damage << "\n";
        return 1;
    }
    return 0;
}

const bool registered =
    registerCommand({"icons",
                     "icons (FILE | --builtin) [--json]\n"
                     "  lists the icons of an icon library file (.kimg) or of the built-in library",
                     &runIcons});

} // namespace
} // namespace kalvor::cli
