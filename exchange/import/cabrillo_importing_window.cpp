#include "exchange/import/cabrillo_importing_window.h"

#include "exchange/import/cabrillo_preview_window.h"

#include <QLabel>

TForm40 *Form40 = nullptr;

TForm40::TForm40(QWidget *parent)
    : ImportingWindow("Procesando espere...", false, parent)
{
    Form40 = this;
    setObjectName("Form40");
}

ImportPreviewWindow *TForm40::vista() const
{
    return Form10;
}

void TForm40::textosTabla(int marcadas)
{
    Label2->setText("Se van a incluir " + QString::number(marcadas) + " contactos...");
}

void TForm40::muestraVista()
{
    Form10->show();
}
