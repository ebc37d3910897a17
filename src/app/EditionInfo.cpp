// SPDX-License-Identifier: MIT
#include "EditionInfo.h"

// The feature switches can be turned on for testing with the CMake options
// KALVOR_TRANSPORT, KALVOR_GPS and KALVOR_HELP.
#ifndef KALVOR_TRANSPORT_SWITCH
#define KALVOR_TRANSPORT_SWITCH 0
#endif
#ifndef KALVOR_GPS_SWITCH
#define KALVOR_GPS_SWITCH 0
#endif
#ifndef KALVOR_HELP_SWITCH
#define KALVOR_HELP_SWITCH 0
#endif

namespace kalvor {

const EditionInfo& editionInfo() {
    static constexpr EditionInfo info{
        .productShortName = "Калвор",
        .companyLegalName = "ООО «КалворСофт»",
        .siteAddress = "http://www.kalvor.example",
        .secondWebAddress = "http://www.kalvor.example/news",
        .updateInfoAddress = "http://update.kalvor.example/zarechinsk/info.ku",
        .thirdWebAddress = "http://www.kalvor.example/partners",
        .mailInformation = "info@kalvor.example",
        .mailSupport = "support@kalvor.example",
        .mailSales = "sales@kalvor.example",
        .mailSales2 = "reklama@kalvor.example",
        .mailFriends = "friends@kalvor.example",
        .telephone = "(3452) 55-00-55",
        .cityName = "Заречинск",
        .editionNumber = 12,
        .editionSubNumber = 1,
        .editionMonth = "декабрь 2026",
        .version = "1.57.4.4",
        .title = "Калвор: Заречинск",
        .buildingPrefix = "",
        .gpsOffsetX = 0.0f,
        .gpsOffsetY = 0.0f,
        .minScale = 1.86f,
        .maxScale = 400.0f,
        .addressScale = 50.0f,
        .usageNote = "Исключительно для некоммерческого использования.",
        .mapTabTitle = "Карта Заречинска",
        .mapTabImageIndex = 2,
        .programIconIndex = 1,
        .registrySubkey = "Zarechinsk",
        .dataSetFolderName = "Zarechinsk/",
        .instanceMutexName = "{5D0C7A9E-3B41-4E8F-9A62-7C1D2E4B8F30}",
        .transportSwitch = KALVOR_TRANSPORT_SWITCH,
        .gpsSwitch = KALVOR_GPS_SWITCH,
        .helpSwitch = KALVOR_HELP_SWITCH,
        .mapScrambleKey = 0xA7,
    };
    return info;
}

} // namespace kalvor
