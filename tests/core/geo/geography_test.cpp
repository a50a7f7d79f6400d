#include "core/geo/geography.h"

#include "support/qstring_print.h"

#include <gtest/gtest.h>
#include <chrono>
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

TEST(Vincenty, NearlyAntipodalPointsGiveCloseNumberQuickly)
{
    // The iteration does not settle here; the last round is within 0.5 %.
    const double reference = 19944127.4208;
    const auto start = std::chrono::steady_clock::now();
    double bearing = 0;
    const double s = distVincenty(0, 0, 0.5, 179.7, bearing);
    TBearing b;
    b.Calculate({0, 0}, {0.5, 179.7});
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
    EXPECT_TRUE(std::isfinite(s));
    EXPECT_TRUE(std::isfinite(bearing));
    EXPECT_NEAR(s, reference, reference * 0.005);
    EXPECT_NEAR(double(b.Distance()), reference, reference * 0.005);
    EXPECT_TRUE(std::isfinite(double(b.InitialBearing())));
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
