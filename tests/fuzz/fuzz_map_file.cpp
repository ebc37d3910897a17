// SPDX-License-Identifier: MIT
// The map file as it lies on disk (scrambled with the edition key) through
// TMapData::LoadFromStream: loaded plainly, and again with the validation pass drawing every
// object through the painter on the recording back end; every picture is decoded at each
// scale. What loaded is saved; the saved map loads cleanly and saves to the same bytes.
#include "FuzzQt.h"
#include "FuzzSupport.h"
#include "app/EditionInfo.h"
#include "mapengine/model/MapData.h"
#include "mapengine/model/XorStream.h"
#include "mapengine/render/ObjectPainter.h"
#include "mapengine/render/PictureDecoder.h"
#include "mapengine/render/RecordingDrawObject.h"

#include <cmath>

using namespace kalvor;
using namespace kalvor::map;

namespace {

std::vector<std::uint8_t> saved(const TMapData& map) {
    TMemoryStream out;
    FUZZ_CHECK(map.SaveToStream(out).ok());
    return out.Bytes();
}

void decodePictures(const TOrxMapList& objects) {
    for (const auto& o : objects) {
        if (const TORXMapPicture* p = o.picture()) {
            (void)render::JpegSize(p->Data);
            for (int denominator : {1, 2, 4, 8})
                (void)render::DecodeJpeg(p->Data, denominator);
            (void)render::DecodeBmp(p->Data);
        }
        if (const TOrxMapList* children = o.children()) decodePictures(*children);
    }
}

// Draws every object once while the validation pass runs, as the program's pass would.
class ValidationCanvas {
public:
    ValidationCanvas() : painter_(canvas_, options_, events_) {
        options_.View3D = true;
        options_.mpNumberDom = true;
    }

    void At(const TWorldRect& extents) {
        auto finite = [](double v) {
            return std::isfinite(v) && std::abs(v) < 1e30 ? static_cast<float>(v) : 0.0f;
        };
        painter_.View = {100.0, finite(extents.Left), finite(extents.Top), 800, 600};
        painter_.Clip = painter_.View.WorldRect().Grown(100);
    }

    bool Draw(const TORXMapObjectMem& o) {
        painter_.Paint(o, 0);
        painter_.Paint(o, 1);
        canvas_.Calls.clear();
        return true;
    }

private:
    render::TRecordingDrawObject canvas_;
    tOrxMapOptions options_;
    render::TDrawEvents events_;
    render::TObjectPainter painter_;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kalvor::fuzz::startQt(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (4u << 20)) return 0;
    std::vector<std::uint8_t> bytes(data, data + size);
    XorBytes(bytes.data(), static_cast<std::int64_t>(bytes.size()), editionInfo().mapScrambleKey);

    TMapData plain;
    TMemoryStream plainStream(bytes);
    const TLoadReport report = plain.LoadFromStream(plainStream, false, 0);
    FUZZ_CHECK(plain.Header.ObjectCount == static_cast<std::int32_t>(plain.Objects.size()));
    FUZZ_CHECK(report.ObjectsRead == plain.Header.ObjectCount);

    static ValidationCanvas canvas;
    canvas.At(plain.Extents());
    TMapData validated;
    validated.Validation.DrawObject = [](const TORXMapObjectMem& o) { return canvas.Draw(o); };
    TMemoryStream validatedStream(std::move(bytes));
    (void)validated.LoadFromStream(validatedStream, true, 0);
    FUZZ_CHECK(validated.Objects.size() == plain.Objects.size());

    decodePictures(plain.Objects);

    const std::vector<std::uint8_t> first = saved(plain);
    TMapData again;
    TMemoryStream againStream(first);
    const TLoadReport reread = again.LoadFromStream(againStream, false, 0);
    FUZZ_CHECK(reread.Clean());
    FUZZ_CHECK(again.Objects.size() == plain.Objects.size());
    FUZZ_CHECK(saved(again) == first);
    return 0;
}
