// SPDX-License-Identifier: MIT
// Data/Markers.kimg: the marker icons of the map (MarkerIcons.h).
#include "EditionStep.h"
#include "MarkerIcons.h"

#include <fstream>

namespace kalvor::edition {
namespace {

Status writeMarkers(const City&, const EditionFolders& folders) {
    const auto bytes = render::WriteIconLibrary(markerIcons());
    const auto path = folders.programData / "Markers.kimg";
    // The open and write results are not checked one by one: a stream that failed to open or to
    // write keeps its fail state, so the flush test below reports either.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) return Error{1, "cannot write " + path.string()};
    return Ok{};
}

// The number 600 sets this step's place in the run. The placeholder step comes last at 1000 and
// sees this file as already written.
const bool registered = registerStep({600, "marker icons", &writeMarkers});

} // namespace
} // namespace kalvor::edition
