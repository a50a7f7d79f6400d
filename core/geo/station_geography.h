#pragma once
#include "core/geo/geography.h"

#include <QString>

// The geography texts from the station's own position. User-interface thread
// only: they read the settings and the station window. A worker reads the
// Latitud and Longitud keys before it starts and calls the three-argument
// forms of core/geography.h.

// Distance and bearings from the station (keys Latitud, Longitud) to the locator.
DistanciaRumbo CalcDistanciaRumbo(const QString &locator);

// Whole kilometres from the locator to the station position of the station
// window (Edit13, Edit14) followed by " Km"; "--" when it cannot be computed.
QString damedistancia(const QString &locator);
