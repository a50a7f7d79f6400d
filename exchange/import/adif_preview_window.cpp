#include "exchange/import/adif_preview_window.h"

#include "core/logbook/log_book_window.h"
#include "exchange/import/adif_import.h"
#include "exchange/import/adif_importing_window.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

TForm6 *Form6 = nullptr;

TForm6::TForm6(QWidget *parent)
    : ImportPreviewWindow("Importar desde ADIF", cabecerasAdif(), parent)
{
    Form6 = this;
    setObjectName("Form6");
}

void TForm6::SpeedButton1Click()
{
    Form38->close();
    close();
}

void TForm6::SpeedButton2Click()
{
    SpeedButton1->setEnabled(false);
    SpeedButton2->setEnabled(false);
    Form38->Timer1->start();
    Form38->importaTabla();
}

void TForm6::FormCloseQuery()
{
    Label2->hide();
    Form4->guardaParametros();
}

void TForm6::FormClose()
{
    Form38->close();
}
