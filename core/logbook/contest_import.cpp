#include "core/logbook/log_book_window.h"

#include "app/main_window.h"
#include "core/logbook/contest_file.h"
#include "core/logbook/contest_wizard.h"
#include "core/logbook/log_book_file.h"
#include "platform/dialogs.h"
#include "platform/memo.h"
#include "platform/text_file.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

void TForm4::SpeedButton4Click()
{
    importar = 1;
    const QString path = Dialogs::openFile(QString(), "Concurso (*.cso)|*.cso", "cso");
    if (path.isEmpty())
        return;
    QStringList lines;
    QString error;
    if (!readLines(path, lines, &error)) {
        Dialogs::error("No se ha podido leer " + path + ": " + error);
        return;
    }
    Memo2->SetLines(lines);
    aplicaConcurso(false);
}

void TForm4::SpeedButton5Click()
{
    if (Edit1->text().isEmpty() || ComboBox1->currentText() != "Si") {
        Dialogs::showMessage("Falta el nombre del concurso...");
        return;
    }
    Form48->show();
}

bool TForm4::aplicaConcurso(bool withName)
{
    const auto line = [this](int i) { return Memo2->Line(i); };
    const auto bad = [this] {
        Dialogs::showMessage("El archivo no es compatible o esta corrupto...");
        incompatible();
        return false;
    };
    if (withName && !line(contestfile::kLineName).isEmpty())
        Edit1->setText(line(contestfile::kLineName));
    ComboBox1->setCurrentText("Si");
    fillSelector(Form1->ComboBox1, contestfile::importBands(line(contestfile::kLineBands)), 0);
    if (line(contestfile::kLineBands).isEmpty())
        Form1->ComboBox1->setCurrentIndex(3);
    fillSelector(Form1->ComboBox2, contestfile::importModes(line(contestfile::kLineModes)), 0);

    const QList<QPair<int, QComboBox *>> values{{contestfile::kLinePuntosEa, ComboBox2},
                                                {contestfile::kLinePuntosDx, ComboBox3},
                                                {contestfile::kLineMultiDx, ComboBox4},
                                                {contestfile::kLineMultiMatricula, ComboBox5}};
    for (const auto &[index, box] : values) {
        if (!logbook::isWholeNumber(line(index)))
            return bad();
        box->setCurrentText(line(index));
        box->setEnabled(true);
    }
    const QString distritosDx = line(contestfile::kLineDistritos);
    if (!logbook::isWholeNumber(distritosDx))
        return bad();
    CheckBox3->setChecked(distritosDx.toInt() == 1);
    for (QWidget *w : {static_cast<QWidget *>(CheckBox1), static_cast<QWidget *>(CheckBox2),
                       static_cast<QWidget *>(CheckBox3), static_cast<QWidget *>(CheckBox5),
                       static_cast<QWidget *>(Edit5), static_cast<QWidget *>(SpeedButton5)})
        w->setEnabled(true);
    Form1->fc = 0;

    const QString distritosEa = line(contestfile::kLineDistritosEa);
    if (distritosEa == "1") {
        CheckBox4->setChecked(true);
        CheckBox4->setEnabled(true);
        ComboBox7->setEnabled(true);
    } else if (distritosEa == "0") {
        CheckBox4->setChecked(false);
        CheckBox4->setEnabled(false);
        ComboBox7->setEnabled(false);
        ComboBox7->setCurrentText("0");
    } else if (distritosEa.isEmpty()) {
        CheckBox4->setChecked(false);
        CheckBox4->setEnabled(false);
    } else {
        CheckBox4->setChecked(false);
    }
    const QString multiEa = line(contestfile::kLineMultiEa);
    ComboBox7->setCurrentText(!multiEa.isEmpty() && multiEa > QStringLiteral("0") && CheckBox4->isEnabled()
                                  ? multiEa
                                  : QStringLiteral("0"));

    const QString numeral = line(contestfile::kLineNumeral);
    if (!logbook::isWholeNumber(numeral))
        return bad();
    const bool isNumeral = numeral.toInt() == 1;
    CheckBox5->setChecked(isNumeral);
    Edit5->setEnabled(!isNumeral);
    for (QWidget *w : {static_cast<QWidget *>(CheckBox1), static_cast<QWidget *>(CheckBox2),
                       static_cast<QWidget *>(CheckBox3), static_cast<QWidget *>(CheckBox5),
                       static_cast<QWidget *>(SpeedButton5)})
        w->setEnabled(true);
    Dialogs::showMessage(line(contestfile::kLineNotice));
    return true;
}

void TForm4::incompatible()
{
    Edit1->clear();
    Edit5->clear();
    Edit5->setEnabled(false);
    ComboBox1->setCurrentText("No");
    for (QComboBox *c : {ComboBox2, ComboBox3, ComboBox4, ComboBox5, ComboBox7})
        c->setEnabled(false);
    for (QCheckBox *c : {CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5}) {
        c->setChecked(false);
        c->setEnabled(false);
    }
}
