#include "core/geo/geography.h"

#include "core/geo/decimal_text.h"

#include <GeographicLib/Geodesic.hpp>

#include <cmath>
#include <limits>

namespace {

QChar asciiUpper(QChar c)
{
    return (c >= u'a' && c <= u'z') ? QChar(c.unicode() - 32) : c;
}

QChar asciiLower(QChar c)
{
    return (c >= u'A' && c <= u'Z') ? QChar(c.unicode() + 32) : c;
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// base + offset as a character; offsets far outside any locator (absurd
// coordinates) give "?" rather than a wrapped code.
QChar offsetChar(char base, double offset)
{
    const double code = double(base) + offset;
    if (!(code >= 0 && code <= 0xFFFF))
        return u'?';
    return QChar(char16_t(code));
}

constexpr double kDegToRad = 0.017453292519943295;

// Karney's inverse geodesic on WGS-84, which converges everywhere: the answer
// where Vincenty's iteration does not settle, within about 1 degree of the
// antipode. Bearings in degrees, -180..180.
struct KarneyGeodesic {
    double metres = 0;
    double initial = 0;
    double final = 0;
};

KarneyGeodesic karneyInverse(double lat1, double lon1, double lat2, double lon2)
{
    KarneyGeodesic g;
    GeographicLib::Geodesic::WGS84().Inverse(lat1, lon1, lat2, lon2, g.metres, g.initial, g.final);
    return g;
}

} // namespace

std::optional<GeoPoint> maidenhead_to_latlong(const QString &locator)
{
    GeoPoint p;
    if (locator.size() != 4 && locator.size() != 6)
        return p;
    const QChar c1 = asciiUpper(locator[0]), c2 = asciiUpper(locator[1]);
    const QChar c3 = asciiUpper(locator[2]), c4 = asciiUpper(locator[3]);
    if (!isAsciiDigit(c3) || !isAsciiDigit(c4))
        return std::nullopt;
    int s5 = 0, s6 = 0;
    if (locator.size() == 6) {
        s5 = asciiLower(locator[4]).unicode() - 'a';
        s6 = asciiLower(locator[5]).unicode() - 'a';
    }
    const int d3 = c3.unicode() - '0', d4 = c4.unicode() - '0';
    // Extended precision, so that the sub-square fractions survive the
    // subtraction of 90 and 180 undisturbed in the last digit.
    using LD = long double;
    p.lat = double((c2.unicode() - 'A') * 10 + d4 + s6 / LD(24) + 1 / LD(48) - 90);
    p.lon = double((c1.unicode() - 'A') * 20 + 2 * d3 + s5 / LD(12) + 1 / LD(24) - 180);
    return p;
}

QString latlong_to_maidenhead(double latitude, double longitude)
{
    const double lon = longitude + 180;
    const double lat = latitude + 90;
    QString out(6, Qt::Uninitialized);
    out[0] = offsetChar('A', std::trunc(lon / 20));
    out[1] = offsetChar('A', std::trunc(lat / 10));
    out[2] = offsetChar('0', std::trunc(std::fmod(std::trunc(lon), 20) / 2));
    out[3] = offsetChar('0', std::fmod(std::trunc(lat), 10));
    out[4] = offsetChar('a', std::trunc((lon - 2 * std::trunc(lon / 2)) / (1.0 / 12)));
    out[5] = offsetChar('a', std::trunc((lat - std::trunc(lat)) / (1.0 / 24)));
    return out;
}

void TBearing::Calculate(const TLaLoDegPoint &p1, const TLaLoDegPoint &p2)
{
    using LD = long double;
    constexpr LD b = 6356752.3142L;
    constexpr LD f = 0.00335281066474L;
    constexpr LD secondEccSqr = 0.00673949674227L;
    constexpr LD degToRad = 0.017453292519943295L;
    constexpr LD radToDeg = 57.29577951308232L;
    constexpr LD twoPi = 6.283185307179586476925286766559L;

    const LD lat1 = p1.Latitude * degToRad;
    const LD lat2 = p2.Latitude * degToRad;
    const LD dLon = (p2.Longitude - p1.Longitude) * degToRad;
    const LD beta1 = std::atan((1 - f) * std::tan(lat1));
    const LD beta2 = std::atan((1 - f) * std::tan(lat2));
    // The nudge keeps coincident points away from a zero sin(sigma).
    const LD sinBeta1 = std::sin(beta1) + 1e-15L, cosBeta1 = std::cos(beta1) + 1e-15L;
    const LD sinBeta2 = std::sin(beta2), cosBeta2 = std::cos(beta2);

    LD lambda = dLon, lambda0 = 0;
    LD sinLambda = 0, cosLambda = 0, sinSigma = 0, cosSigma = 0, sigma = 0;
    LD cosSqrAlpha = 0, cos2Sigmam = 0;
    int iter = 0;
    do {
        sinLambda = std::sin(lambda);
        cosLambda = std::cos(lambda);
        const LD t1 = cosBeta2 * sinLambda;
        const LD t2 = cosBeta1 * sinBeta2 - sinBeta1 * cosBeta2 * cosLambda;
        sinSigma = std::sqrt(t1 * t1 + t2 * t2);
        cosSigma = sinBeta1 * sinBeta2 + cosBeta1 * cosBeta2 * cosLambda;
        sigma = std::atan2(sinSigma, cosSigma);
        if (sinSigma == 0)
            return;
        const LD sinAlpha = cosBeta1 * cosBeta2 * sinLambda / sinSigma;
        cosSqrAlpha = (1 + sinAlpha) * (1 - sinAlpha);
        cos2Sigmam = std::fabs(cosSqrAlpha) < 1e-50L
                         ? 0
                         : cosSigma - 2 * sinBeta1 * sinBeta2 / cosSqrAlpha;
        const LD c = f / 16 * cosSqrAlpha * (4 + f * (4 - 3 * cosSqrAlpha));
        lambda0 = lambda;
        lambda = dLon + (1 - c) * f * sinAlpha
                            * (sigma + c * sinSigma
                                           * (cos2Sigmam + c * cosSigma * (2 * cos2Sigmam * cos2Sigmam - 1)));
        ++iter;
    } while (std::fabs(lambda - lambda0) > 1e-12L && iter < 100);

    const auto toDegrees = [&](LD a) {
        return ((a + twoPi) - twoPi * std::trunc((a + twoPi) / twoPi)) * radToDeg;
    };
    if (std::fabs(lambda - lambda0) > 1e-12L) {
        const KarneyGeodesic g = karneyInverse(double(p1.Latitude), double(p1.Longitude), double(p2.Latitude),
                                         double(p2.Longitude));
        if (!std::isfinite(g.metres) || !std::isfinite(g.initial) || !std::isfinite(g.final))
            return;
        distance_ = g.metres;
        initialBearing_ = toDegrees(g.initial * degToRad);
        finalBearing_ = toDegrees(g.final * degToRad);
        return;
    }

    const LD uSqr = cosSqrAlpha * secondEccSqr;
    const LD A = 1 + uSqr / 16384 * (4096 + uSqr * (-768 + uSqr * (320 - 175 * uSqr)));
    const LD B = uSqr / 1024 * (256 + uSqr * (-128 + uSqr * (74 - 47 * uSqr)));
    const LD cosSqr2Sigmam = cos2Sigmam * cos2Sigmam;
    const LD dSigma = B * sinSigma
                      * (cos2Sigmam + B / 4 * (cosSigma * (2 * cosSqr2Sigmam - 1)
                                               - B / 6 * cos2Sigmam * (4 * sinSigma * sinSigma - 3)
                                                     * (4 * cosSqr2Sigmam - 3)));
    const LD distance = b * A * (sigma - dSigma);
    const LD alpha1 = std::atan2(cosBeta2 * sinLambda, cosBeta1 * sinBeta2 - sinBeta1 * cosBeta2 * cosLambda);
    const LD alpha2 = std::atan2(cosBeta1 * sinLambda, cosBeta1 * sinBeta2 * cosLambda - sinBeta1 * cosBeta2);
    if (!std::isfinite(distance) || !std::isfinite(alpha1) || !std::isfinite(alpha2))
        return;
    distance_ = distance;
    initialBearing_ = toDegrees(alpha1);
    finalBearing_ = toDegrees(alpha2);
}

double distVincenty(double lat1, double lon1, double lat2, double lon2, double &initialBearing)
{
    constexpr double a = 6378137;
    constexpr double b = 6356752.3142;
    constexpr double f = 0.003352810664747481;
    constexpr double secondEccSqr = (a * a - b * b) / (b * b);

    initialBearing = 0;
    const double L = (lon2 - lon1) * kDegToRad;
    const double U1 = std::atan((1 - f) * std::tan(lat1 * kDegToRad));
    const double U2 = std::atan((1 - f) * std::tan(lat2 * kDegToRad));
    const double sinU1 = std::sin(U1), cosU1 = std::cos(U1);
    const double sinU2 = std::sin(U2), cosU2 = std::cos(U2);

    double lambda = L, lambdaP = 0;
    double sinLambda = 0, cosLambda = 0, sinSigma = 0, cosSigma = 0, sigma = 0;
    double cosSqAlpha = 0, cos2SigmaM = 0;
    int iter = 0;
    do {
        sinLambda = std::sin(lambda);
        cosLambda = std::cos(lambda);
        const double t1 = cosU2 * sinLambda;
        const double t2 = cosU1 * sinU2 - sinU1 * cosU2 * cosLambda;
        sinSigma = std::sqrt(t1 * t1 + t2 * t2);
        if (sinSigma == 0)
            return 0;
        cosSigma = sinU1 * sinU2 + cosU1 * cosU2 * cosLambda;
        sigma = std::atan2(sinSigma, cosSigma);
        const double sinAlpha = cosU1 * cosU2 * sinLambda / sinSigma;
        cosSqAlpha = 1 - sinAlpha * sinAlpha;
        cos2SigmaM = (sinU1 == 0 || sinU2 == 0 || cosSqAlpha == 0)
                         ? cosSigma
                         : cosSigma - 2 * sinU1 * sinU2 / cosSqAlpha;
        const double C = f / 16 * cosSqAlpha * (4 + f * (4 - 3 * cosSqAlpha));
        lambdaP = lambda;
        lambda = L + (1 - C) * f * sinAlpha
                         * (sigma + C * sinSigma * (cos2SigmaM + C * cosSigma * (2 * cos2SigmaM * cos2SigmaM - 1)));
        ++iter;
    } while (std::fabs(lambda - lambdaP) > 1e-12 && iter < 100);

    if (std::fabs(lambda - lambdaP) > 1e-12) {
        const KarneyGeodesic g = karneyInverse(lat1, lon1, lat2, lon2);
        if (!std::isfinite(g.metres) || !std::isfinite(g.initial))
            return std::numeric_limits<double>::quiet_NaN();
        initialBearing = g.initial * kDegToRad;
        return g.metres;
    }

    const double uSq = cosSqAlpha * secondEccSqr;
    const double A = 1 + uSq / 16384 * (4096 + uSq * (-768 + uSq * (320 - 175 * uSq)));
    const double B = uSq / 1024 * (256 + uSq * (-128 + uSq * (74 - 47 * uSq)));
    const double deltaSigma =
        B * sinSigma
        * (cos2SigmaM + B / 4 * (cosSigma * (2 * cos2SigmaM * cos2SigmaM - 1)
                                 - B / 6 * cos2SigmaM * (4 * sinSigma * sinSigma - 3)
                                       * (4 * cos2SigmaM * cos2SigmaM - 3)));
    const double s = b * A * (sigma - deltaSigma);
    const double alpha1 = std::atan2(cosU2 * sinLambda, cosU1 * sinU2 - sinU1 * cosU2 * cosLambda);
    if (!std::isfinite(s) || !std::isfinite(alpha1))
        return std::numeric_limits<double>::quiet_NaN();
    initialBearing = alpha1;
    return s;
}

GeoPoint stationPosition(const QString &latitud, const QString &longitud)
{
    const auto lat = parseDecimal(latitud);
    const auto lon = parseDecimal(longitud);
    if (!lat || !lon)
        return {43.021, -5.958};
    return {*lat, *lon};
}

namespace {

QString wholeNumber(double rounded)
{
    return QString::number(static_cast<qint64>(rounded));
}

} // namespace

DistanciaRumbo CalcDistanciaRumbo(const QString &locator, const QString &latitud,
                                  const QString &longitud)
{
    DistanciaRumbo out;
    if (locator.size() != 4 && locator.size() != 6)
        return out;
    const GeoPoint station = stationPosition(latitud, longitud);
    const auto contact = maidenhead_to_latlong(locator.toUpper());
    if (!contact)
        return out;

    TBearing bearing;
    bearing.Calculate({station.lat, station.lon}, {contact->lat, contact->lon});
    double unused = 0;
    const double metres = distVincenty(station.lat, station.lon, contact->lat, contact->lon, unused);
    if (!std::isfinite(metres))
        return out;

    const double km = roundHalfEven(metres / 1000);
    const double initial = roundHalfEven(double(bearing.InitialBearing()));
    const double finalBearing = roundHalfEven(double(bearing.FinalBearing()));
    out.distancia = wholeNumber(km) + QStringLiteral(" km");
    out.rumboInicial = wholeNumber(initial) + QStringLiteral("°");
    out.rumboFinal = wholeNumber(finalBearing) + QStringLiteral("°");
    out.rumboMedio = formatGeneral((initial + finalBearing) / 2) + QStringLiteral("°");
    return out;
}

QString damedistancia(const QString &locator, const QString &latitud, const QString &longitud)
{
    const auto from = maidenhead_to_latlong(locator);
    const auto lat = parseDecimal(latitud);
    const auto lon = parseDecimal(longitud);
    if (!from || !lat || !lon)
        return QStringLiteral("--");
    // The locator's position goes through its three-decimal text first.
    const double fromLat = formatCoordinate(from->lat).toDouble();
    const double fromLon = formatCoordinate(from->lon).toDouble();
    double unused = 0;
    const double metres = distVincenty(fromLat, fromLon, *lat, *lon, unused);
    if (!std::isfinite(metres))
        return QStringLiteral("--");
    return wholeNumber(roundHalfEven(metres / 1000)) + QStringLiteral(" Km");
}

std::optional<CalculatorLabels> locatorCalculatorLabels(const QString &lat1, const QString &lon1,
                                                        const QString &lat2, const QString &lon2)
{
    if (lat1.isEmpty() || lon1.isEmpty() || lat2.isEmpty() || lon2.isEmpty())
        return CalculatorLabels{QStringLiteral("0 Km"), QStringLiteral("0º")};
    const auto a = parseDecimal(lat1), b = parseDecimal(lon1);
    const auto c = parseDecimal(lat2), d = parseDecimal(lon2);
    if (!a || !b || !c || !d)
        return std::nullopt;
    double bearing = 0;
    const double metres = distVincenty(*a, *b, *c, *d, bearing);
    if (!std::isfinite(metres))
        return std::nullopt;
    return CalculatorLabels{wholeNumber(roundHalfEven(metres / 1000)) + QStringLiteral(" Km"),
                            QString::number(bearing * 57.29577951308232, 'f', 2) + QStringLiteral("º")};
}
