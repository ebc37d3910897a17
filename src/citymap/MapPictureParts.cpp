// SPDX-License-Identifier: MIT
#include "citymap/MapPictureParts.h"

#include "app/EditionInfo.h"
#include "app/EditionSource.h"
#include "mapengine/render/MapPictureLogos.h"
#include "platform/Cp1251Qt.h"

namespace kalvor::citymap {

TEditionPictureParts EditionPictureParts(const std::filesystem::path& dataSetFolder) {
    const EditionInfo& e = editionInfo();
    TEditionPictureParts out;
    out.Parts.Logo = render::DrawProductLogo(u8(e.productShortName), u8(e.title));
    QStringList info{u8(e.cityName), u8(e.siteAddress)};
    if (!e.telephone.empty()) info << u8(e.telephone);
    out.Parts.Information = render::DrawInformationPicture(info);

    // There are three outcomes. A read error goes into Problem with no source, a missing
    // Source.ini gives an empty result and no source, and a present one is used.
    const EditionSource* source = nullptr;
    auto read = readEditionSource(dataSetFolder);
    if (!read)
        out.Problem = read.error().message;
    else if (*read)
        source = &**read;
    const EditionAttribution a = editionAttribution(source);
    out.Parts.Caption = u8(a.usageNote);
    // The attribution goes on its own line under the usage note, only when there is one.
    if (!a.line.empty()) out.Parts.Caption += QLatin1Char('\n') + u8(a.line);
    return out;
}

} // namespace kalvor::citymap
