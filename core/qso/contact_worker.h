#pragma once
#include "platform/worker.h"

#include <QString>

// Fills the current-contact panel for one log row: the lookup and the distance
// run on the worker, the labels are written on the user-interface thread.
class TDameDatosLocal : public Worker
{
    Q_OBJECT
public:
    // Takes the row's locator and the station position now; starts at once.
    TDameDatosLocal(int ARow, const QString &ACall, const QString &ABand);

    int FRow;
    QString FCall, FBand;
    QString FPrefijo, FNombre, FItu, FCq, FConti, FLocator, FDxcc, FHuso;
    QString FDistancia, FAzimIni, FAzimFin, FAzimMed;

protected:
    void Execute() override;

private:
    QString m_locatorFila, m_latitud, m_longitud;
};
