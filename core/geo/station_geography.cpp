#include "core/geo/station_geography.h"

#include "app/main_window.h"
#include "core/geo/cb_statistics_window.h"
#include "core/geo/dxcc_window.h"
#include "core/geo/locator_calculator_window.h"
#include "core/geo/station_window.h"
#include "platform/dialogs.h"
#include "platform/guard.h"
#include "platform/paths.h"

#include <QAction>
#include <QLineEdit>
#include <QToolButton>

DistanciaRumbo CalcDistanciaRumbo(const QString &locator)
{
    const QString ini = programPath("config.ini");
    return CalcDistanciaRumbo(locator, Form1->leekey(ini, "Latitud"), Form1->leekey(ini, "Longitud"));
}

QString damedistancia(const QString &locator)
{
    return damedistancia(locator, Form3->Edit13->text(), Form3->Edit14->text());
}

double TForm1::distVincenty(double lat1, double lon1, double lat2, double lon2, double &rumbo) const
{
    return ::distVincenty(lat1, lon1, lat2, lon2, rumbo);
}

void TForm1::connectStationMenus()
{
    const auto estacion = [] { Dialogs::showModal(Form3); };
    onEvent(Estacion1, &QAction::triggered, this, estacion);
    onEvent(SpeedButton3, &QToolButton::clicked, this, estacion);
    onEvent(ControlDXCC1, &QAction::triggered, this, [] { Dialogs::showModal(Form34); });
    onEvent(ControlDivisionesCB1, &QAction::triggered, this, [] { Dialogs::showModal(Form35); });
    onEvent(LocatorCalculator1, &QAction::triggered, this, [] { Dialogs::showModal(Form54); });
}
