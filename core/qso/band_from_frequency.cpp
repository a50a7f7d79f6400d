#include "core/qso/band_from_frequency.h"

#include "core/qso/band_plan.h"
#include "core/geo/decimal_text.h"
#include "platform/dialogs.h"

#include <QComboBox>
#include <QLineEdit>

bool bandaPorFrecuencia(QLineEdit *frecuencia, QComboBox *banda)
{
    const auto mhz = parseDecimal(frecuencia->text());
    if (!mhz)
        return false;
    const QString nombre = bandaDeFrecuencia(*mhz);
    if (nombre.isEmpty()) {
        Dialogs::showMessage(mensajeFrecuenciaFueraDeBanda());
        frecuencia->setFocus();
        frecuencia->selectAll();
        return false;
    }
    banda->setCurrentText(nombre);
    return true;
}
