#include "core/qso/contact_lookup.h"

#include "core/geo/cb_divisions.h"

std::optional<datosindi> datosContacto(const QString &indicativo, const QString &banda, const DivisionTable &divisiones,
                                       const PrefixTable &prefijos)
{
    if (banda == u"11M")
        return DatosDivisionCB(indicativo, divisiones, prefijos);
    DatosPrefijoResult r = prefijos.DatosPrefijo(indicativo);
    if (!r.error.isEmpty())
        return std::nullopt;
    return r.datos;
}

QString locatorDeContacto(const QString &locatorFila, const datosindi &d)
{
    const QString propio = locatorFila.trimmed();
    if (propio.size() == 4 || propio.size() == 6)
        return propio;
    return d.locator.trimmed();
}
