// SPDX-License-Identifier: MIT
// The per-user INI files. The first byte picks the kind of the rest: even config.ini through
// TConfig, odd layout.ini through LayoutStore. What was loaded is saved (config.ini over the
// document it came from, as the program saves it) and loaded again: the values are the same.
#include "FuzzSupport.h"
#include "app/Config.h"
#include "app/LayoutStore.h"
#include "platform/IniFile.h"

#include <tuple>

using namespace kalvor;

namespace {

void config(std::string_view bytes) {
    const IniFile file = IniFile::fromBytes(bytes);
    TConfig loaded;
    loaded.load(file);
    IniFile saved = file;
    loaded.save(saved);
    TConfig again;
    again.load(IniFile::fromBytes(saved.toBytes()));
    FUZZ_CHECK(again.pairs() == loaded.pairs());
    for (const auto& [name, value] : again.pairs()) { // as the settings are read
        (void)value.toBool();
        (void)value.toInt();
        (void)value.toNumber();
    }
}

auto fields(const BarPlacement& b) {
    return std::tie(b.rev, b.visible, b.dockedTo, b.lastDock, b.dockRow, b.dockPos, b.floatLeft,
                    b.floatTop);
}

void layout(std::string_view bytes) {
    const std::string prefix = "TBS_";
    const LayoutStore loaded = LayoutStore::fromIni(IniFile::fromBytes(bytes), prefix);
    const LayoutStore again =
        LayoutStore::fromIni(IniFile::fromBytes(loaded.toIni(prefix).toBytes()), prefix);
    FUZZ_CHECK(again.bars.size() == loaded.bars.size());
    for (auto a = again.bars.begin(), l = loaded.bars.begin(); a != again.bars.end(); ++a, ++l)
        FUZZ_CHECK(a->first == l->first && fields(a->second) == fields(l->second));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (64u << 10)) return 0;
    fuzz::TFuzzInput in(data, size);
    if (in.byte() % 2 == 0)
        config(in.rest());
    else
        layout(in.rest());
    return 0;
}
