#pragma once
#include <QString>
#include <optional>

// Latitude and longitude in decimal degrees, north and east positive.
struct GeoPoint {
    double lat = 0;
    double lon = 0;
};

// Centre of the locator's sub-square; a four-character locator stands for its
// south-west sub-square. A length other than 4 or 6 gives (0, 0); nothing when
// the third or fourth character is not a digit.
std::optional<GeoPoint> maidenhead_to_latlong(const QString &locator);

// Six-character locator (two capitals, two digits, two small letters); nothing
// is clamped, so latitude 90 or longitude 180 give the letter S.
QString latlong_to_maidenhead(double latitude, double longitude);

struct TLaLoDegPoint {
    long double Latitude = 0;
    long double Longitude = 0;
};

// Vincenty's inverse method on WGS-84 in extended precision. A calculation that
// meets a division by zero or an overflow leaves the results as they were
// (0 for a new object). Nearly antipodal points, where the iteration does not
// settle in 100 rounds, take Karney's geodesic (GeographicLib) instead.
class TBearing {
public:
    void Calculate(const TLaLoDegPoint &p1, const TLaLoDegPoint &p2);
    long double Distance() const { return distance_; }             // metres
    long double InitialBearing() const { return initialBearing_; } // degrees, [0, 360)
    long double FinalBearing() const { return finalBearing_; }     // degrees, [0, 360)

private:
    long double distance_ = 0;
    long double initialBearing_ = 0;
    long double finalBearing_ = 0;
};

// Vincenty's inverse method on WGS-84 in double precision: the distance in
// metres, the initial bearing in radians (-pi..pi). Coincident points give 0 and 0.
// Nearly antipodal points, where the iteration does not settle in 100 rounds,
// take Karney's geodesic (GeographicLib) instead of a distance of 0. Arithmetic
// that fails (an overflow from absurd coordinates) gives NaN with bearing 0:
// callers show "--" or keep their texts.
double distVincenty(double lat1, double lon1, double lat2, double lon2, double &initialBearing);

// Distance and bearings from the station to a contact's locator, as shown in
// the current-contact panel; each text is "--" when it cannot be computed.
struct DistanciaRumbo {
    QString distancia = QStringLiteral("--");
    QString rumboInicial = QStringLiteral("--");
    QString rumboFinal = QStringLiteral("--");
    QString rumboMedio = QStringLiteral("--");
};

// The station position used for distances: the stored Latitud/Longitud texts,
// or 43.021, -5.958 when either is empty or not a number.
GeoPoint stationPosition(const QString &latitud, const QString &longitud);

DistanciaRumbo CalcDistanciaRumbo(const QString &locator, const QString &latitud,
                                  const QString &longitud);

// Whole kilometres from the locator to the given position followed by " Km";
// "--" when the position texts or the locator cannot be read.
QString damedistancia(const QString &locator, const QString &latitud, const QString &longitud);

// Result labels of the locator calculator, from point 1 to point 2: whole
// kilometres and the initial bearing (-180..180) with two decimals; "0 Km" and
// "0º" while a box is empty; nothing when a box is not a number or the
// computation fails.
struct CalculatorLabels {
    QString distancia;
    QString azimut;
};
std::optional<CalculatorLabels> locatorCalculatorLabels(const QString &lat1, const QString &lon1,
                                                        const QString &lat2, const QString &lon2);
