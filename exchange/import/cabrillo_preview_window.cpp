#include "exchange/import/cabrillo_preview_window.h"

#include "core/logbook/log_book_window.h"
#include "exchange/import/cabrillo_import.h"
#include "exchange/import/cabrillo_importing_window.h"
#include "platform/radio_group.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

TForm10 *Form10 = nullptr;

TForm10::TForm10(QWidget *parent)
    : ImportPreviewWindow("Importar desde Cabrillo", cabecerasCabrillo(), parent)
{
    Form10 = this;
    setObjectName("Form10");
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowModality(Qt::ApplicationModal);
}

void TForm10::showEvent(QShowEvent *event)
{
    if (const QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
    ImportPreviewWindow::showEvent(event);
}

void TForm10::SpeedButton1Click()
{
    Form40->close();
    close();
}

void TForm10::SpeedButton2Click()
{
    SpeedButton1->setEnabled(false);
    SpeedButton2->setEnabled(false);
    Form40->Timer1->start();
    Form40->importaTabla();
}

void TForm10::FormCloseQuery()
{
    Label2->hide();
    RadioGroup1->SetItemIndex(0);
    Form4->guardaParametros();
    Form40->close();
}
