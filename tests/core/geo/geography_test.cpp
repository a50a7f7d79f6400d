#include "core/geo/geography.h"

#include "support/qstring_print.h"

#include <gtest/gtest.h>
#include <cmath>

namespace {

double angleGap(double a, double b)
{
    const double d = std::fmod(std::fabs(a - b), 360.0);
    return std::min(d, 360.0 - d);
}

TEST(Locator, FourCharactersGiveCentreOfSouthWestSubSquare)
{
    for (const char *loc : {"IN73", "IN73aa", "in73AA", "iN73Aa"}) {
        const auto p = maidenhead_to_latlong(QString::fromLatin1(loc));
        ASSERT_TRUE(p) << loc;
        EXPECT_NEAR(p->lat, 43 + 1.0 / 48, 1e-12) << loc;
        EXPECT_NEAR(p->lon, -6 + 1.0 / 24, 1e-12) << loc;
    }
}

TEST(Locator, WrongLengthGivesZeroZero)
{
    for (const char *loc : {"", "IN7", "IN73a", "IN73aa1"}) {
        const auto p = maidenhead_to_latlong(QString::fromLatin1(loc));
        ASSERT_TRUE(p) << loc;
        EXPECT_EQ(p->lat, 0) << loc;
        EXPECT_EQ(p->lon, 0) << loc;
    }
}

TEST(Locator, NonDigitThirdOrFourthCharacterIsRefused)
{
    for (const char *loc : {"INX3", "IN7X", "IN 3aa", "INAAaa"})
        EXPECT_FALSE(maidenhead_to_latlong(QString::fromLatin1(loc))) << loc;
}

TEST(Locator, PositionToLocator)
{
    struct Case {
        double lat, lon;
        const char *locator;
    };
    const Case cases[] = {
        {43.021, -5.958, "IN73aa"}, {0, 0, "JJ00aa"},       {40.32, -3.43, "IN80gh"},
        {90, 180, "SS00aa"},        {-90, -180, "AA00aa"}, {-33.8688, 151.2093, "QF56od"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(latlong_to_maidenhead(c.lat, c.lon), QString::fromLatin1(c.locator)) << c.locator;
}

TEST(Locator, SubSquareCentreRoundTrips)
{
    for (const char *loc : {"IN80do", "FN20xr", "RE78ir", "AA00aa", "RR99xx", "JN61fw", "GG66qb"}) {
        const auto p = maidenhead_to_latlong(QString::fromLatin1(loc));
        ASSERT_TRUE(p);
        EXPECT_EQ(latlong_to_maidenhead(p->lat, p->lon), QString::fromLatin1(loc));
    }
}

// Reference values from GeographicLib (Karney), WGS-84.
struct Geodesic {
    const char *name;
    double lat1, lon1, lat2, lon2;
    double metres, initial, final;
};
const Geodesic kGeodesics[] = {
    {"Flinders Peak-Buninyong", -37.95103341666667, 144.42486788888888, -37.65282113888889,
     143.92649552777777, 54972.2711, 306.868159203, 307.173630629},
    {"Madrid-New York", 40.4168, -3.7038, 40.7128, -74.006, 5782601.4268, 294.885515913, 245.665529025},
    {"Gijon-Tokyo", 43.5322, -5.6611, 35.6762, 139.6503, 10558273.9222, 27.600674882, 155.563798206},
    {"Sydney-London", -33.8688, 151.2093, 51.5074, -0.1278, 16989295.7705, 319.292633012, 240.361685700},
    {"across the antimeridian", 0, 179.5, 0, -179.5, 111319.4908, 90, 90},
    {"over the pole", 89.5, 0, 89.5, 180, 111693.9509, 0, 180},
    {"along a meridian", 0, 0, 60, 0, 6654072.8195, 0, 0},
};

TEST(Vincenty, DistVincentyMatchesReferenceGeodesics)
{
    for (const Geodesic &g : kGeodesics) {
        double bearing = 99;
        const double s = distVincenty(g.lat1, g.lon1, g.lat2, g.lon2, bearing);
        EXPECT_NEAR(s, g.metres, 2e-3) << g.name;
        EXPECT_GE(bearing, -M_PI) << g.name;
        EXPECT_LE(bearing, M_PI) << g.name;
        EXPECT_LT(angleGap(bearing * 180 / M_PI, g.initial), 1e-6) << g.name;
    }
}

TEST(Vincenty, TBearingMatchesReferenceGeodesics)
{
    for (const Geodesic &g : kGeodesics) {
        TBearing b;
        b.Calculate({g.lat1, g.lon1}, {g.lat2, g.lon2});
        EXPECT_NEAR(double(b.Distance()), g.metres, 2e-3) << g.name;
        EXPECT_LT(angleGap(double(b.InitialBearing()), g.initial), 1e-6) << g.name;
        EXPECT_LT(angleGap(double(b.FinalBearing()), g.final), 1e-6) << g.name;
        EXPECT_GE(b.InitialBearing(), 0) << g.name;
        EXPECT_LT(b.InitialBearing(), 360) << g.name;
    }
}

TEST(Vincenty, BearingsInBothDirections)
{
    // Back from London to Sydney the initial bearing is the reverse of the final one.
    TBearing there, back;
    there.Calculate({-33.8688, 151.2093}, {51.5074, -0.1278});
    back.Calculate({51.5074, -0.1278}, {-33.8688, 151.2093});
    EXPECT_LT(angleGap(double(back.InitialBearing()), double(there.FinalBearing()) + 180), 1e-6);
    EXPECT_NEAR(double(back.Distance()), double(there.Distance()), 1e-3);
}

TEST(Vincenty, CoincidentPointsGiveZero)
{
    double bearing = 1;
    EXPECT_EQ(distVincenty(43.021, -5.958, 43.021, -5.958, bearing), 0);
    EXPECT_EQ(bearing, 0);
    TBearing b;
    b.Calculate({43.021, -5.958}, {43.021, -5.958});
    EXPECT_TRUE(std::isfinite(double(b.Distance())));
    EXPECT_LT(b.Distance(), 1e-3);
}

// Near the antipode Vincenty's iteration does not settle; there the answer is
// Karney's. Reference values from GeodSolve -i (GeographicLib 2.1.2), WGS-84;
// bearings in degrees, 0 to 360.
const Geodesic kNearAntipode[] = {
    {"exactly antipodal", 20, 10, -20, -170, 20003931.458625, 0, 180},
    {"antipodes on the equator", 0, 0, 0, 180, 20003931.458625, 0, 180},
    {"antipode of the default station", 43.021, -5.958, -43.021, 174.042, 20003931.458625, 0, 180},
    {"antipodes, southern start", -33.8688, 151.2093, 33.8688, -28.7907, 20003931.458625, 180, 0},
    {"nearly antipodal", 0, 0, 0.5, 179.7, 19944127.420750, 15.55688279349, 164.44251389085},
    {"default station to RE77", 43.021, -5.958, -42.979166666666667, 174.041666666666667, 19999284.070009,
     0.03831067108, 179.96171531057},
    {"nearly antipodal, still settling", 20, 10, -19.5, -169.25, 19923192.891097, 322.47309834915,
     217.39017409288},
};

TEST(Vincenty, NearTheAntipodeBothFormsGiveTheGeodesic)
{
    for (const Geodesic &g : kNearAntipode) {
        double bearing = 99;
        const double s = distVincenty(g.lat1, g.lon1, g.lat2, g.lon2, bearing);
        EXPECT_NEAR(s, g.metres, 2e-3) << g.name;
        EXPECT_GE(bearing, -M_PI) << g.name;
        EXPECT_LE(bearing, M_PI) << g.name;
        EXPECT_LT(angleGap(bearing * 180 / M_PI, g.initial), 1e-6) << g.name;
        TBearing b;
        b.Calculate({g.lat1, g.lon1}, {g.lat2, g.lon2});
        EXPECT_NEAR(double(b.Distance()), g.metres, 2e-3) << g.name;
        EXPECT_LT(angleGap(double(b.InitialBearing()), g.initial), 1e-6) << g.name;
        EXPECT_LT(angleGap(double(b.FinalBearing()), g.final), 1e-6) << g.name;
        EXPECT_GE(b.InitialBearing(), 0) << g.name;
        EXPECT_LT(b.InitialBearing(), 360) << g.name;
        EXPECT_GE(b.FinalBearing(), 0) << g.name;
        EXPECT_LT(b.FinalBearing(), 360) << g.name;
    }
}

TEST(Vincenty, WhereTheIterationSettlesResultsAreVincentysOwn)
{
    // Vincenty's results to the last bit, as they were before Karney's
    // geodesic took over near the antipode.
    struct Exact {
        double lat1, lon1, lat2, lon2;
        double metres, radians;
        long double distance, initial, final;
    };
    const Exact cases[] = {
        {40.4168, -3.7038, 40.7128, -74.006, 0x1.60f125b5133bbp+22, -0x1.22ef2ec41aaacp+0,
         0xb.07892da86f9d173p+19L, 0x9.3715895ded5eda6p+5L, 0xf.5aa601c36311112p+4L},
        {43.5322, -5.6611, 35.6762, 139.6503, 0x1.423683d82aa5bp+23, 0x1.ed48b3f8378f7p-2,
         0xa.11b41ec11d5f353p+20L, 0xd.cce2ea1e5503f9cp+1L, 0x9.b9055144a32fd1ep+4L},
        {43.021, -5.958, -33.8688, 151.2093, 0x1.0f7eb86c848c3p+24, 0x1.387b8ecaf4ae7p+0,
         0x8.7bf5c36413d97f9p+21L, 0x8.bdfdfae826b4943p+3L, 0xf.84feb2c08aa9fc5p+3L},
        {20, 10, -19.5, -169.25, 0x1.3000f8e41a8e8p+24, -0x1.4f57f6ef46b44p-1, 0x9.8007c720bb4f935p+21L,
         0xa.13c8e7cc10ade7p+5L, 0xd.963e272b85c282dp+4L},
    };
    for (const Exact &c : cases) {
        double bearing = 0;
        EXPECT_EQ(distVincenty(c.lat1, c.lon1, c.lat2, c.lon2, bearing), c.metres) << c.lat2 << " " << c.lon2;
        EXPECT_EQ(bearing, c.radians) << c.lat2 << " " << c.lon2;
        TBearing b;
        b.Calculate({c.lat1, c.lon1}, {c.lat2, c.lon2});
        EXPECT_EQ(b.Distance(), c.distance) << c.lat2 << " " << c.lon2;
        EXPECT_EQ(b.InitialBearing(), c.initial) << c.lat2 << " " << c.lon2;
        EXPECT_EQ(b.FinalBearing(), c.final) << c.lat2 << " " << c.lon2;
    }
}

TEST(Vincenty, NoNumberEverComesOutNaNNearTheAntipode)
{
    for (double dLat = -1; dLat <= 1; dLat += 0.25)
        for (double dLon = -1.5; dLon <= 1.5; dLon += 0.25) {
            double bearing = 0;
            const double s = distVincenty(20, 10, -20 + dLat, -170 + dLon, bearing);
            EXPECT_TRUE(std::isfinite(s) && s > 19'000'000) << dLat << " " << dLon;
            EXPECT_TRUE(std::isfinite(bearing));
            TBearing b;
            b.Calculate({20, 10}, {-20 + dLat, -170 + dLon});
            EXPECT_TRUE(std::isfinite(double(b.Distance())) && b.Distance() > 19'000'000);
        }
}

TEST(Vincenty, OverflowingLongitudesGiveNaNNotADistance)
{
    // The difference of the longitudes overflows: no distance is a number here.
    double bearing = 1;
    EXPECT_TRUE(std::isnan(distVincenty(0, -9e307, 0, 9e307, bearing)));
    EXPECT_EQ(bearing, 0);
}

TEST(StationTexts, DistanceAndBearingsFromTheStation)
{
    struct Case {
        const char *lat, *lon, *locator;
        const char *km, *initial, *final, *mean;
    };
    const Case cases[] = {
        {"40.4168", "-3.7038", "FN20", "5965 km", "295°", "244°", "269.5°"},
        {"43.021", "-5.958", "pm95", "10624 km", "29°", "154°", "91.5°"},
        {"", "", "JN61fw", "1516 km", "88°", "101°", "94.5°"},
        {"43.021", "x", "JN61fw", "1516 km", "88°", "101°", "94.5°"},
        {"", "", "IN73aa", "0 km", nullptr, nullptr, nullptr},
        {"", "", "RE77", "19999 km", "0°", "180°", "90°"},
    };
    for (const Case &c : cases) {
        const DistanciaRumbo r = CalcDistanciaRumbo(QString::fromLatin1(c.locator), QString::fromLatin1(c.lat),
                                                    QString::fromLatin1(c.lon));
        EXPECT_EQ(r.distancia, QString::fromUtf8(c.km)) << c.locator;
        if (c.initial) {
            EXPECT_EQ(r.rumboInicial, QString::fromUtf8(c.initial)) << c.locator;
            EXPECT_EQ(r.rumboFinal, QString::fromUtf8(c.final)) << c.locator;
            EXPECT_EQ(r.rumboMedio, QString::fromUtf8(c.mean)) << c.locator;
        }
    }
}

TEST(StationTexts, UnreadableLocatorLeavesDashes)
{
    for (const char *loc : {"IN73a", "", "IN7Xaa"}) {
        const DistanciaRumbo r = CalcDistanciaRumbo(QString::fromLatin1(loc), "43.021", "-5.958");
        EXPECT_EQ(r.distancia, "--") << loc;
        EXPECT_EQ(r.rumboInicial, "--") << loc;
        EXPECT_EQ(r.rumboFinal, "--") << loc;
        EXPECT_EQ(r.rumboMedio, "--") << loc;
    }
}

TEST(StationTexts, StationPositionFallsBackToDefault)
{
    struct Case {
        const char *lat, *lon;
        double wantLat, wantLon;
    };
    const Case cases[] = {
        {"40.5", "-3.25", 40.5, -3.25}, {"", "-3.25", 43.021, -5.958},
        {"40,5", "-3.25", 43.021, -5.958}, {"40.5", "abc", 43.021, -5.958},
    };
    for (const Case &c : cases) {
        const GeoPoint p = stationPosition(QString::fromLatin1(c.lat), QString::fromLatin1(c.lon));
        EXPECT_EQ(p.lat, c.wantLat) << c.lat << " " << c.lon;
        EXPECT_EQ(p.lon, c.wantLon) << c.lat << " " << c.lon;
    }
}

TEST(StationTexts, DamedistanciaTexts)
{
    EXPECT_EQ(damedistancia("FN20", "40.4168", "-3.7038"), "5965 Km");
    EXPECT_EQ(damedistancia("IN73aa", "43.021", "-5.958"), "0 Km");
    // A five-character locator stands at 0, 0.
    EXPECT_EQ(damedistancia("IN73a", "40.4168", "-3.7038"), "4492 Km");
    EXPECT_EQ(damedistancia("FN20", "4x.1", "-3.7038"), "--");
    EXPECT_EQ(damedistancia("FN20", "40.4168", ""), "--");
    EXPECT_EQ(damedistancia("FNX0", "40.4168", "-3.7038"), "--");
}

TEST(LocatorCalculator, ResultLabels)
{
    struct Case {
        const char *lat1, *lon1, *lat2, *lon2;
        const char *km, *azimut;
    };
    const Case cases[] = {
        {"40.4168", "-3.7038", "40.7128", "-74.006", "5783 Km", "-65.11º"},
        {"43.021", "-5.958", "43.021", "-5.958", "0 Km", "0.00º"},
        {"", "", "43.021", "-5.958", "0 Km", "0º"},
        {"43.021", "-5.958", "43.021", "", "0 Km", "0º"},
    };
    for (const Case &c : cases) {
        const auto l = locatorCalculatorLabels(c.lat1, c.lon1, c.lat2, c.lon2);
        ASSERT_TRUE(l) << c.km;
        EXPECT_EQ(l->distancia, QString::fromUtf8(c.km));
        EXPECT_EQ(l->azimut, QString::fromUtf8(c.azimut));
    }
    EXPECT_FALSE(locatorCalculatorLabels("43,0", "-5.958", "40", "-3"));
    // Six typed characters are enough to overflow the longitude difference.
    EXPECT_FALSE(locatorCalculatorLabels("0", "-9e307", "0", "9e307"));
}

} // namespace
