#include "app/main_window.h"

#include "app/styles.h"
#include "core/geo/station_window.h"
#include "core/qso/band_from_frequency.h"
#include "core/qso/band_plan.h"
#include "core/qso/contact_lookup.h"
#include "core/qso/partial_calls.h"
#include "core/qso/qso_outlets.h"
#include "core/qso/utc_clock.h"
#include "platform/paths.h"
#include "platform/pending_messages.h"
#include "platform/status_bar.h"
#include "platform/string_grid.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

void TForm1::CambioBanda()
{
    bandaPorFrecuencia(Edit4, ComboBox1);
}

void TForm1::ComboBox1Change()
{
    compruebapartereves(Edit1->text());
    grabakey(programPath("config.ini"), "LastBand", QString::number(ComboBox1->currentIndex()));
    // The rig panel drives the frequency while it is connected.
    if (consulta(qsoOutlets().rigConectado))
        return;
    const QString defecto = frecuenciaPorDefecto(ComboBox1->currentText());
    if (!defecto.isEmpty())
        Edit4->setText(defecto);
}

void TForm1::ComboBox2Change()
{
    compruebapartereves(Edit1->text());
    const QString informe = informePorModo(ComboBox2->currentText());
    Edit2->setText(informe);
    Edit3->setText(informe);
}

void TForm1::Edit1Enter()
{
    if (Edit6)
        Edit6->clear();
    const QString modo = ComboBox2->currentText();
    if (modo == u"SSB" || modo == u"AM" || modo == u"FM") {
        if (Edit2->text() == u"599" || Edit3->text() == u"599") {
            Edit2->setText("59");
            Edit3->setText("59");
        }
    } else if (modo == u"PSK" || modo == u"RTTY" || modo == u"CW") {
        Edit2->setText("599");
        Edit3->setText("599");
    } else if (modo == u"FT8" || modo == u"FT4") {
        Edit2->setText("+00");
        Edit3->setText("+00");
    }
}

void TForm1::Edit1Change()
{
    // Back to the colours it inherits, where a dupe or a refusal coloured it.
    if (Edit1->testAttribute(Qt::WA_SetPalette))
        Edit1->setPalette(QPalette());
    if (Edit1->text().isEmpty()) {
        // An emptied box holds no duplicate: the button reads "&Añadir QSO" again.
        compruebapartereves(QString());
        return;
    }
    // A lookup failure while typing leaves the panel as it was.
    damedatos(Edit1->text(), ComboBox1->currentText());
    processPendingMessages();
    compruebapartereves(Edit1->text());
    processPendingMessages();
}

void TForm1::compruebapartereves(const QString &indi)
{
    SpeedButton1->setText(QString::fromUtf8("&Añadir QSO"));
    QFont f = SpeedButton1->font();
    f.setBold(true);
    SpeedButton1->setFont(f);
    setButtonTextColor(SpeedButton1, activeStyleName() == u"Carbon" ? QColor(Qt::white)
                                                                     : QPalette().color(QPalette::WindowText));
    // An empty list cleared again would repaint all the same.
    if (ListBox1 && ListBox1->count())
        ListBox1->clear();
    const CoincidenciasParciales c = coincidenciasParciales(*StringGrid1->Model(), indi, ComboBox1->currentText(),
                                                            ComboBox2->currentText(), libro.get());
    if (ListBox1)
        ListBox1->addItems(c.indicativos);
    if (c.dupe) {
        SpeedButton1->setText("DUPE!");
        setButtonTextColor(SpeedButton1, Qt::red);
    }
    processPendingMessages();
}

void TForm1::Timer1Timer()
{
    Label33->setText(HoraUTC());
    if (CheckBox1->isChecked()) {
        MaskEdit1->setText(HoraUTC());
        MaskEdit2->setText(FechaUTC());
    }
}

void TForm1::Timer2Timer()
{
    Label39->hide();
    Timer2->stop();
}

void TForm1::ActivarComentario1Click()
{
    const QString ini = programPath("config.ini");
    if (ActivarComentario1->isChecked()) {
        Permanente = "1";
        StatusBar1->SetPanel(6, "Comentario Activado");
        Form3->CheckBox1->setChecked(true);
        grabakey(ini, "Mantener", "1");
    } else {
        grabakey(ini, "Mantener", "0");
        Permanente = "0";
        Form3->CheckBox1->setChecked(false);
        StatusBar1->SetPanel(6, QString());
    }
}
