#include "core/qso/contact_lookup.h"

#include "core/geo/cb_divisions.h"
#include "core/geo/data_window.h"

std::optional<datosindi> datosContacto(const QString &indicativo, const QString &banda)
{
    if (banda == u"11M")
        return DatosDivisionCB(indicativo, Form2->divisiones(), Form2->prefijos());
    DatosPrefijoResult r = Form2->prefijos().DatosPrefijo(indicativo);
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
