// SPDX-License-Identifier: MIT
#include "geo/Geodesy.h"
#include "geo/KvException.h"
#include "geo/ProjectionTransverseMercator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace kalvor::geo {
namespace {

// The default registry holds "WE". Its semi-minor axis, eccentricities and squares are derived
// from A and the inverse flattening, and F is kept as the flattening itself, so 1/F gives back
// 298.257223563.
TEST(EllipsoidTest, Wgs84DerivedValues) {
    const auto we = kvEllipsoids().Find("WE");
    ASSERT_TRUE(we);
    EXPECT_EQ(we->Name, "World Geodetic System 1984 (WGS 84)");
    EXPECT_EQ(we->A, 6378137.0L);
    EXPECT_NEAR(static_cast<double>(1 / we->F), 298.257223563, 1e-9);
    EXPECT_NEAR(static_cast<double>(we->B), 6356752.3142451, 1e-7);
    EXPECT_NEAR(static_cast<double>(we->E2), 0.0066943799901413, 1e-16);
    EXPECT_NEAR(static_cast<double>(we->EP2), 0.0067394967422764, 1e-16);
    EXPECT_NEAR(static_cast<double>(we->E * we->E), static_cast<double>(we->E2), 1e-18);
    EXPECT_NEAR(static_cast<double>(we->EP * we->EP), static_cast<double>(we->EP2), 1e-18);
    EXPECT_EQ(we->A2, we->A * we->A);
    EXPECT_EQ(we->B2, we->B * we->B);
}

// Register takes the semi-major axis and then the inverse flattening. A zero or negative axis, an
// inverse flattening of 1 (which would give B = 0) and NaN all throw without adding anything. An
// infinite inverse flattening is a sphere, with B equal to A and no eccentricity.
TEST(EllipsoidTest, RejectsImpossibleShapesAndAcceptsASphere) {
    TkvEllipsoidList list;
    EXPECT_THROW(list.Register("X", "", "", 0, 300), std::invalid_argument);
    EXPECT_THROW(list.Register("X", "", "", -1, 300), std::invalid_argument);
    EXPECT_THROW(list.Register("X", "", "", 6378137, 1), std::invalid_argument);
    EXPECT_THROW(list.Register("X", "", "", 6378137, std::nanl("")), std::invalid_argument);
    EXPECT_EQ(list.Count(), 0u);
    const auto sphere =
        list.Register("S", "sphere", "", 1, std::numeric_limits<long double>::infinity());
    EXPECT_EQ(sphere->B, sphere->A);
    EXPECT_EQ(sphere->E2, 0);
    EXPECT_EQ(sphere->EP2, 0);
}

// Records are kept sorted by code whatever the registration order, and IndexOf gives −1 for an
// absent code. Registering an existing code replaces it in place, while a handle returned by Find
// keeps the old record alive.
TEST(RegistryTest, KeepsCodesSortedAndReplacesByCodeWithoutFreeingWhatOthersHold) {
    TkvEllipsoidList list;
    list.Register("WE", "first", "", 6378137, 298.257223563);
    list.Register("KA", "Krassowsky", "", 6378245, 298.3);
    list.Register("WD", "WGS 72", "", 6378135, 298.26);
    ASSERT_EQ(list.Count(), 3u);
    EXPECT_EQ(list.At(0)->Code, "KA");
    EXPECT_EQ(list.At(1)->Code, "WD");
    EXPECT_EQ(list.At(2)->Code, "WE");
    EXPECT_EQ(list.IndexOf("WD"), 1);
    EXPECT_EQ(list.IndexOf("WGD"), -1);

    const auto held = list.Find("WE");
    list.Register("WE", "second", "", 6378000, 300);
    EXPECT_EQ(list.Count(), 3u);
    EXPECT_EQ(list.Find("WE")->Name, "second");
    // The replaced record is still alive for whoever held it.
    EXPECT_EQ(held->Name, "first");
    EXPECT_EQ(held->A, 6378137.0L);
}

// Methods 0 and 1 ignore the numbers, giving no shifts, a scale of 1 and the whole globe. Method 2
// reads shift/sigma pairs for X, Y and Z, then south, north, west and east scaled from degrees.
// Method 3 reads three shifts, three rotations divided by the constant, and the scale as given.
// Method 4 throws and registers nothing.
TEST(DatumTest, StoresTheNumbersByMethod) {
    TkvDatumList list;
    const TkvDatumList::Numbers p{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

    for (int method : {0, 1}) {
        const auto d = list.Register(method, "N" + std::to_string(method), "none", "al", "WE", p);
        EXPECT_EQ(d->Method, method);
        EXPECT_EQ(d->DeltaX, 0);
        EXPECT_EQ(d->SigmaZ, 0);
        EXPECT_EQ(d->RotationY, 0);
        EXPECT_EQ(d->Scale, 1.0);
        EXPECT_DOUBLE_EQ(d->WestLongitude, -M_PI);
        EXPECT_DOUBLE_EQ(d->SouthLatitude, -M_PI / 2);
        EXPECT_DOUBLE_EQ(d->EastLongitude, M_PI);
        EXPECT_DOUBLE_EQ(d->NorthLatitude, M_PI / 2);
    }

    const auto three = list.Register(2, "T", "three", "al", "KA", p);
    EXPECT_EQ(three->EllipsoidCode, "KA");
    EXPECT_EQ(three->DeltaX, 1);
    EXPECT_EQ(three->SigmaX, 2);
    EXPECT_EQ(three->DeltaY, 3);
    EXPECT_EQ(three->SigmaY, 4);
    EXPECT_EQ(three->DeltaZ, 5);
    EXPECT_EQ(three->SigmaZ, 6);
    EXPECT_DOUBLE_EQ(three->SouthLatitude, 7 * 0.017453292519943295);
    EXPECT_DOUBLE_EQ(three->NorthLatitude, 8 * 0.017453292519943295);
    EXPECT_DOUBLE_EQ(three->WestLongitude, 9 * 0.017453292519943295);
    EXPECT_DOUBLE_EQ(three->EastLongitude, 10 * 0.017453292519943295);
    EXPECT_EQ(three->RotationX, 0);
    EXPECT_EQ(three->Scale, 1.0);

    const auto seven = list.Register(3, "S", "seven", "al", "KA", p);
    EXPECT_EQ(seven->DeltaX, 1);
    EXPECT_EQ(seven->DeltaY, 2);
    EXPECT_EQ(seven->DeltaZ, 3);
    EXPECT_EQ(seven->SigmaX, 0);
    EXPECT_DOUBLE_EQ(seven->RotationX, 4 / 206264.8062471);
    EXPECT_DOUBLE_EQ(seven->RotationY, 5 / 206264.8062471);
    EXPECT_DOUBLE_EQ(seven->RotationZ, 6 / 206264.8062471);
    EXPECT_EQ(seven->Scale, 7);
    EXPECT_DOUBLE_EQ(seven->EastLongitude, M_PI);

    EXPECT_THROW(list.Register(4, "BAD", "", "", "WE", p), std::invalid_argument);
    EXPECT_EQ(list.Find("BAD"), nullptr);
}

// Both registries are single process-wide objects, seeded with one WGS 84 datum "WGE" on ellipsoid
// "WE" and without the "WGD" and "WD" codes.
TEST(GeodesyRegistriesTest, StartWithWgs84OnlyOnce) {
    EXPECT_EQ(&kvDatums(), &kvDatums());
    const auto wgs = kvWgs84Datum();
    ASSERT_TRUE(wgs);
    EXPECT_EQ(wgs->Code, "WGE");
    EXPECT_EQ(wgs->Name, "World Geodetic System 1984");
    EXPECT_EQ(wgs->Method, 0);
    const auto ellipsoid = kvEllipsoidOf(*wgs);
    ASSERT_TRUE(ellipsoid);
    EXPECT_EQ(ellipsoid->Code, "WE");
    EXPECT_EQ(kvDatums().IndexOf("WGD"), -1);
    EXPECT_EQ(kvEllipsoids().IndexOf("WD"), -1);
}

// Re-registering the datum a projection is bound to replaces the registry's record; the
// projection keeps a valid record and goes on converting.
TEST(GeodesyRegistriesTest, ReplacingTheBoundDatumLeavesTheProjectionWorking) {
    // A new projection binds to "WGE", as the next test also checks. Its results stay
    // bit-identical after the registry's record is replaced.
    TkvProjectionTransverseMercator tm;
    const auto before = tm.Forward({0.05, 0.9, 0});
    const auto replaced = kvDatums().Register(0, "WGE", "replacement", "", "WE");
    EXPECT_EQ(kvWgs84Datum(), replaced);
    EXPECT_NE(tm.Datum(), replaced);
    EXPECT_EQ(tm.Datum()->Name, "World Geodetic System 1984");
    const auto after = tm.Forward({0.05, 0.9, 0});
    EXPECT_EQ(after.X, before.X);
    EXPECT_EQ(after.Y, before.Y);
    tm.SetDatum(replaced);
    EXPECT_EQ(tm.Datum()->Name, "replacement");
    // Restores the standard "WGE" record, because the registries are shared by every later test in
    // the process.
    kvRegisterWgs84(kvDatums(), kvEllipsoids());
}

TEST(GeodesyRegistriesTest, DatumWithoutRegisteredEllipsoidCannotBeBound) {
    // A datum naming an unregistered ellipsoid is accepted by the registry, but SetDatum rejects
    // it, as it does nullptr. The projection keeps its previous datum and goes on converting.
    // "ORPHAN" stays registered for later tests.
    const auto orphan = kvDatums().Register(0, "ORPHAN", "orphan", "", "NO-SUCH");
    EXPECT_EQ(kvEllipsoidOf(*orphan), nullptr);
    TkvProjectionTransverseMercator tm;
    try {
        tm.SetDatum(orphan);
        FAIL() << "bound a datum without ellipsoid";
    } catch (const EkvException& e) {
        EXPECT_STREQ(e.what(), "Ellipsoid \"NO-SUCH\" of the datum is not registered");
    }
    EXPECT_EQ(tm.Datum()->Code, "WGE");
    EXPECT_THROW(tm.SetDatum(nullptr), EkvException);
    EXPECT_NO_THROW(tm.Forward({0.01, 0.5, 0}));
}

// Another ellipsoid through its datum: Snyder's worked example on Clarke 1866 (the printed
// values are rounded to centimetres).
TEST(GeodesyRegistriesTest, ProjectionUsesTheEllipsoidOfItsDatum) {
    // Forward takes longitude first, then latitude, in radians. The second parameter is −75
    // degrees, the central meridian of the worked example, and 0.9996 is the scale. The 0.005 m
    // tolerance matches the centimetre rounding of the printed values.
    kvEllipsoids().Register("CC", "Clarke 1866", "", 6378206.4, 294.9786982);
    const auto nad = kvDatums().Register(0, "NAS-TEST", "North American 1927", "", "CC");
    TkvProjectionTransverseMercator tm;
    tm.SetDatum(nad);
    EXPECT_EQ(tm.Ellipsoid()->Code, "CC");
    tm.SetParameters(0, {0, -75 * M_PI / 180, 0, 0, 0.9996});
    const auto grid = tm.Forward({-73.5 * M_PI / 180, 40.5 * M_PI / 180, 0});
    EXPECT_NEAR(grid.X, 127106.47, 0.005);
    EXPECT_NEAR(grid.Y, 4484124.43, 0.005);
}

} // namespace
} // namespace kalvor::geo
