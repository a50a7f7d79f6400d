#include "exchange/import/adif_importing_window.h"

#include "exchange/import/adif_preview_window.h"

#include <QLabel>

TForm38 *Form38 = nullptr;

TForm38::TForm38(QWidget *parent)
    : ImportingWindow("Procesando", true, parent)
{
    Form38 = this;
    setObjectName("Form38");
}

ImportPreviewWindow *TForm38::vista() const
{
    return Form6;
}

void TForm38::textosTabla(int marcadas)
{
    Label2->setText("Importando fichero...");
    Label4->setText(QString::number(marcadas) + " QSOs");
}

void TForm38::muestraVista()
{
    close();
    Form6->show();
}
