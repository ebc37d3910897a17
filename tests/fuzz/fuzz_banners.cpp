// SPDX-License-Identifier: MIT
// The logos of the data set. The first byte picks the kind:
//   0: Banners.kban through ReadBannerFile: the records read are whole ones, written back they
//      read back as the same bytes without damage;
//   1: a sized Banners.kimg, then Banners.kban, through TBannerLogos::LoadBytes on a small
//      map: every placed record is on the map as a logo object and found again from it.
#include "FuzzQt.h"
#include "FuzzSupport.h"
#include "banners/BannerFile.h"
#include "banners/BannerLogos.h"
#include "citymap/CityMap.h"

using namespace kalvor;
using namespace kalvor::banners;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kalvor::fuzz::startQt(true);
    return 0;
}

namespace {

const TLogoOrder kOrder{"front", "back"};

void readAndWrite(std::string_view bytes) {
    const std::span data(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    auto read = ReadBannerFile(data, kOrder);
    if (!read) {
        FUZZ_CHECK(bytes.size() < 4);
        return;
    }
    FUZZ_CHECK(read->Records.size() <= (bytes.size() - 4) / kLogoRecordSize);
    const auto written = WriteBannerFile(read->Records);
    auto again = ReadBannerFile(written, {});
    FUZZ_CHECK(again && again->Damage.empty());
    FUZZ_CHECK(again->Records.size() == read->Records.size());
    FUZZ_CHECK(WriteBannerFile(again->Records) == written);
}

void placeLogos(kalvor::fuzz::TFuzzInput& in) {
    const std::string_view kimg = in.sized();
    const std::string_view kban = in.rest();
    render::TMapView view;
    view.Resize(16, 16);
    citymap::TtrCityMap city(view);
    TBannerLogos logos(city);
    const auto loaded = logos.LoadBytes(
        std::span(reinterpret_cast<const std::uint8_t*>(kimg.data()), kimg.size()),
        std::span(reinterpret_cast<const std::uint8_t*>(kban.data()), kban.size()), kOrder);
    int placed = 0;
    for (const auto& r : logos.Records())
        placed += r.Placed;
    FUZZ_CHECK(loaded.Placed <= placed);
    FUZZ_CHECK(view.Map().Objects.size() == static_cast<std::size_t>(loaded.Placed));
    for (int i = 0; i < loaded.Placed; ++i) {
        const TLogoRecord* r = logos.FindByObjectIndex(i);
        FUZZ_CHECK(r != nullptr && r->Placed);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 20)) return 0;
    kalvor::fuzz::TFuzzInput in(data, size);
    if (in.byte() % 2 == 0)
        readAndWrite(in.rest());
    else
        placeLogos(in);
    return 0;
}
