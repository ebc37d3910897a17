// SPDX-License-Identifier: MIT
#include "EditionInfo.h"

// Two editions are built from this file, chosen by the CMake option KALVOR_EDITION: the demo
// edition of the synthetic town (the default) and the real city compiled from OpenStreetMap
// ("volgograd", KALVOR_EDITION_VOLGOGRAD). The feature switches of the demo edition can be
// turned on for testing with the CMake options KALVOR_TRANSPORT, KALVOR_GPS and KALVOR_HELP.
#ifndef KALVOR_TRANSPORT_SWITCH
#define KALVOR_TRANSPORT_SWITCH 0
#endif
#ifndef KALVOR_GPS_SWITCH
#define KALVOR_GPS_SWITCH 0
#endif
#ifndef KALVOR_HELP_SWITCH
#define KALVOR_HELP_SWITCH 0
#endif
#ifndef KALVOR_EDITION_VOLGOGRAD
#define KALVOR_EDITION_VOLGOGRAD 0
#endif

namespace kalvor {
namespace {

constexpr EditionAdvertiser kDemoAdvertisers[] = {
    {"0", "Калвор"},
    {"1", "ООО «Городская реклама»"},
    {"2", "ИП Афишин А. А."},
};

constexpr EditionInfo kDemoEdition{
    .productShortName = "Калвор",
    .companyLegalName = "ООО «КалворСофт»",
    .siteAddress = "http://www.kalvor.example",
    .secondWebAddress = "http://www.kalvor.example/news",
    .updateInfoAddress = "http://update.kalvor.example/zarechinsk/info.ku",
    .updatePublicKey = "43051a6bd9acac01f08400cea3424fca25790e1b1a7d165068a9f08d50a64a36",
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
    .gpsOffsetX = 648000.0f, // the town stands where zone 41 has 57.15° N, 65.53° E
    .gpsOffsetY = 6342000.0f,
    .utmZone = 41,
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
    .bannerFrontFragment = "Калворсофт",
    .bannerBackFragment = "Заречье",
    .advertisers = kDemoAdvertisers,
    .reservedHouseTexts = {"б/н", "ГСК"},
};

// Volgograd, Sovetsky district, from the OpenStreetMap extract of 14 June 2024. The map lies
// in true UTM zone 38 shifted by the offsets below (the data's least easting and greatest
// northing rounded outwards to a kilometre; make-edition refuses data that gives others),
// so the GPS module places a fix on it directly. The data has routes and stops (suburban
// trains and a share taxi): transport search on. Every other constant is the demo edition's.
constexpr EditionInfo kVolgogradEdition = [] {
    EditionInfo e = kDemoEdition;
    e.updateInfoAddress = "http://update.kalvor.example/volgograd/info.ku";
    e.cityName = "Волгоград";
    e.editionNumber = 1;
    e.editionMonth = "июнь 2024";
    e.title = "Калвор: Волгоград";
    e.gpsOffsetX = 458000.0f;
    e.gpsOffsetY = 5393000.0f;
    e.utmZone = 38;
    e.mapTabTitle = "Карта Волгограда";
    e.registrySubkey = "Volgograd";
    e.dataSetFolderName = "Volgograd/";
    e.instanceMutexName = "{9B2E61F4-7AC3-4D15-8E0B-3F6A2C9D41E7}";
    e.transportSwitch = 1;
    e.gpsSwitch = 1;
    return e;
}();

} // namespace

const EditionInfo& editionInfo() {
#if KALVOR_EDITION_VOLGOGRAD
    return kVolgogradEdition;
#else
    return kDemoEdition;
#endif
}

} // namespace kalvor
