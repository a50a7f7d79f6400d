#include "radio/digital/digital_window.h"

#include "exchange/callbooks/callbook_sessions.h"
#include "exchange/callbooks/digital_lookup.h"

#include <QLineEdit>

void TForm11::iniciaBusqueda()
{
    // A lookup of an earlier call must not fill in this contact.
    paraBusqueda();
    m_busqueda = TDameHamQTHMGM::start(Edit2->text(), Callbooks, this, [this](const MgmLookupResult &r) {
        // What the reply does not give leaves its box as it is.
        const std::pair<QLineEdit *, QString> campos[] = {
            {Edit3, r.name}, {Edit4, r.locator}, {Edit5, r.city}, {Edit6, r.country}};
        for (const auto &[caja, valor] : campos)
            if (!valor.isEmpty())
                caja->setText(valor);
    });
}

void TForm11::paraBusqueda()
{
    if (auto *busqueda = qobject_cast<TDameHamQTHMGM *>(m_busqueda.data()))
        busqueda->stop();
    m_busqueda = nullptr;
}
