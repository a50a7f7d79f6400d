#include "core/logbook/log_book_window.h"

#include "app/main_window.h"
#include "core/logbook/log_book_chooser.h"
#include "core/logbook/log_book_file.h"
#include "exchange/ports/received_texts.h"
#include "platform/dialogs.h"
#include "platform/memo.h"
#include "platform/string_grid.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace {

QStringList items(const QComboBox *c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}

} // namespace

void TForm4::SpeedButton1Click()
{
    const QString name = Edit1->text();
    const QString fileName = name + ".zqe";
    const bool listed = Form19 && !Form19->ListBox1->findItems(fileName, Qt::MatchExactly | Qt::MatchCaseSensitive).isEmpty();
    const QString safePath = logbook::parametersPath(name);
    // Also asked when the file is there but the list has not caught up.
    if ((listed || (!safePath.isEmpty() && QFileInfo::exists(safePath)))
        && !Dialogs::askYesNo(QString::fromUtf8("Ya existe un Log con este nombre y se eliminará.\n¿Quiéres continuar?...")))
        return;
    if (name.size() < 3) {
        Dialogs::showMessage("Tienes que darle un nombre al Log o al concurso...");
        return;
    }
    if (safePath.isEmpty()) {
        Dialogs::showMessage(QString::fromUtf8("El nombre del Log no es válido: usa solo letras, números, espacios, "
                                               "\"-\", \"_\" y \".\" (sin empezar por punto)..."));
        return;
    }
    if (Edit3->text().size() < 4
        && !Dialogs::askYesNo("No has escrito un indicativo correcto.\n¿Quieres continuar guardando sin ello?"))
        return;
    const bool concurso = ComboBox1->currentText() == "Si";
    if (concurso && Edit5->text().isEmpty() && !CheckBox5->isChecked()) {
        Dialogs::showMessage(QString::fromUtf8("No has introducido ningún Intercambio...\nEs necesario un intercambio, "
                                               "normalmente la matrícula de tu provincia."));
        return;
    }
    if (!logbook::isWholeNumber(Edit2->text())
        && !Dialogs::askYesNo("No has escrito un Municipio (DME) correcto. \n¿Quieres continuar guardando sin ello?"))
        return;
    if (ListBox1->count() == 0
        && !Dialogs::askYesNo(QString::fromUtf8("No has añadido operadores.\n ¿Quieres continuar guardando sin ello?")))
        return;

    logbook::CreationValues v;
    v.name = name;
    v.dme = Edit2->text();
    v.callsign = Edit3->text();
    v.operators = operadores();
    v.contest = ComboBox1->currentText();
    v.puntosEa = ComboBox2->currentText();
    v.puntosDx = ComboBox3->currentText();
    v.multiDx = ComboBox4->currentText();
    v.multiMatricula = ComboBox5->currentText();
    v.indicativoMulti = Edit4->text();
    v.indicativoPuntos = ComboBox6->currentText();
    // The contest controls of a plain log book are only greyed and keep their
    // ticks and text: a greyed control counts as off.
    if (concurso)
        v.intercambio = CheckBox5->isChecked() ? QStringLiteral("numeral") : Edit5->text();
    v.multiOperador = concurso && CheckBox1->isChecked();
    v.multiBanda = concurso && CheckBox2->isChecked();
    v.distritos = concurso && CheckBox3->isChecked();
    v.distritosEa = concurso && CheckBox4->isChecked();
    v.multiEa = ComboBox7->currentText();

    // The selectors a log book starts with: its own after a contest import.
    const bool keepImported = concurso && importar != 0;
    const QStringList bands = keepImported ? items(Form1->ComboBox1) : logbook::defaultBands();
    const QStringList modes = keepImported ? items(Form1->ComboBox2) : logbook::defaultModes();
    QStringList lines = logbook::creationLines(v);
    logbook::putSelectorLines(lines, bands, modes, Form1->fc);

    ReceivedTexts::runWaiting();
    // The file is written before anything changes: a failed save leaves the open log as it was.
    const QString previousPath = Label6->text();
    const QStringList previousLines = Memo1->Lines();
    if (Label6->text() == "---")
        Label6->setText(safePath);
    Memo1->SetLines(lines);
    if (!guardaParametros()) {
        Memo1->SetLines(previousLines);
        Label6->setText(previousPath);
        return;
    }
    rutagrd = logbook::gridPathOf(Label6->text());

    Form1->muestraPuntuacion(concurso);
    Form1->puntosea = v.puntosEa;
    Form1->puntosdx = v.puntosDx;
    Form1->multidx = v.multiDx;
    Form1->multimatricula = v.multiMatricula;
    Form1->multiea = v.multiEa;
    Form1->indicativomulti = v.indicativoMulti;
    Form1->indicativopuntos = v.indicativoPuntos;
    Form1->intercambio = v.intercambio;
    Form1->multioperador = v.multiOperador ? 1 : 0;
    Form1->multibanda = v.multiBanda ? 1 : 0;
    Form1->distritos = v.distritos ? 1 : 0;
    Form1->distritosea = v.distritosEa ? 1 : 0;
    Form1->limpiaPuntuacion();
    if (!keepImported) {
        fillSelector(Form1->ComboBox1, logbook::defaultBands(), 3);
        fillSelector(Form1->ComboBox2, logbook::defaultModes(), 0);
    }

    Form1->Label40->setText(v.callsign);
    Form1->Label49->setText(v.name);
    Form1->Label50->setText("DME: " + v.dme);
    Form1->ComboBox3->clear();
    Form1->ComboBox3->addItems(v.operators);
    Form1->BorraLog();
    Form1->SaveStringGrid(Form1->StringGrid1, rutagrd);
    Form1->activaLibro();
    Form1->Edit5->setEnabled(concurso && (!Edit5->text().isEmpty() || CheckBox5->isChecked()));
    Form1->Edit1->setFocus();
    Form1->Label67->setText("PUNTOS: 000");
    Form1->progresivo = logbook::nextSerial(*Form1->StringGrid1->Model());
    Form1->Edit4->clear();
    // The slaves hold the log book this one replaced.
    if (Form1->Master1->isChecked())
        Form1->despideEsclavos();
    if (Form19)
        Form19->close();
    close();
}
