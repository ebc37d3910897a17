// SPDX-License-Identifier: MIT
// make-iconlib FILE: writes the built-in icon library (DefaultIcons.h) as an icon library
// file; the build compiles it into the program as the resource ":/ICONLIB".
#include "mapengine/render/DefaultIcons.h"

#include <fstream>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make-iconlib FILE\n";
        return 2;
    }
    const auto bytes = kalvor::render::WriteIconLibrary(kalvor::render::DefaultIconLibrary());
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::cerr << "make-iconlib: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
