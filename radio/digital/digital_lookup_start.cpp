#include "radio/digital/digital_window.h"

// The callbook lookup of the call box writes back name, locator, city and country.
void TForm11::iniciaBusqueda()
{
    // No lookup is available to start yet: a failed start is ignored.
}

void TForm11::paraBusqueda()
{
    if (m_busqueda)
        m_busqueda->deleteLater();
    m_busqueda = nullptr;
}
