#include "core/logbook/contest_wizard.h"

#include "app/main_window.h"
#include "core/logbook/contest_file.h"
#include "core/logbook/log_book_window.h"
#include "platform/dialogs.h"
#include "platform/guard.h"
#include "platform/memo.h"
#include "platform/text_file.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm48 *Form48 = nullptr;
TForm49 *Form49 = nullptr;

namespace {

constexpr Qt::WindowFlags kWizardFlags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                         | Qt::WindowStaysOnTopHint;

QList<QCheckBox *> buildChoices(QDialog *w, const char *title, const QStringList &captions, int perColumn,
                                QPushButton *&next, const char *nextCaption, QPushButton *&cancel)
{
    auto *layout = new QVBoxLayout(w);
    auto *group = new QGroupBox(QString::fromUtf8(title), w);
    auto *grid = new QGridLayout(group);
    QList<QCheckBox *> boxes;
    for (int i = 0; i < captions.size(); ++i) {
        auto *b = new QCheckBox(captions[i], group);
        grid->addWidget(b, i % perColumn, i / perColumn);
        boxes << b;
    }
    layout->addWidget(group);
    auto *buttons = new QHBoxLayout;
    next = new QPushButton(QString::fromUtf8(nextCaption), w);
    cancel = new QPushButton("Cancelar", w);
    buttons->addWidget(next);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    return boxes;
}

// The captions of the ticked boxes in box order; each used box is unticked.
QStringList takeTicked(const QList<QCheckBox *> &boxes)
{
    QStringList out;
    for (QCheckBox *b : boxes) {
        if (b->isChecked()) {
            out << b->text();
            b->setChecked(false);
        }
    }
    return out;
}

void centreOnParent(QWidget *w)
{
    if (w->parentWidget())
        w->move(w->parentWidget()->geometry().center() - w->rect().center());
}

} // namespace

TForm48::TForm48(QWidget *parent)
    : QDialog(parent, kWizardFlags)
{
    Form48 = this;
    setWindowTitle("Bandas");
    // Shown without waiting over the modal configuration window, whose modality
    // would otherwise block it.
    setWindowModality(Qt::ApplicationModal);
    CheckBoxes = buildChoices(this, "Selecciona las bandas de utilización:",
                              {"160M", "80M", "40M", "30M", "20M", "17M", "15M", "12M", "11M", "10M", "6M",
                               "4M", "2M", "70CM", "23CM", "13CM", "6CM", "3CM", "1.5CM", "6MM", "60M"},
                              7, Button1, "Seguir >>", Button2);
    onEvent(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    onEvent(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
}

void TForm48::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TForm48::FormShow()
{
    centreOnParent(this);
    Form4->importar = 1;
    for (QCheckBox *b : CheckBoxes)
        b->setChecked(false);
}

void TForm48::Button1Click()
{
    const QStringList bands = takeTicked(CheckBoxes);
    if (bands.isEmpty()) {
        Dialogs::showMessage("Tienes que seleccionar alguna banda...");
        return;
    }
    Form1->bandas.clear();
    for (const QString &b : bands)
        Form1->bandas << (b == "2M" ? QStringLiteral("2ME") : b);
    Form49->estos = int(bands.size());
    Dialogs::showModal(Form49);
}

void TForm48::Button2Click()
{
    Form4->importar = 0;
    close();
}

TForm49::TForm49(QWidget *parent)
    : QDialog(parent, kWizardFlags)
{
    Form49 = this;
    setWindowTitle("Modo");
    CheckBoxes = buildChoices(this, "Selecciona los modos:",
                              {"SSB", "CW", "AM", "FM", "RTTY", "PSK", "ROS", "SSTV", "FT8", "OTRO"}, 5, Button1,
                              "Aceptar", Button2);
    onEvent(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    onEvent(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
}

void TForm49::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TForm49::FormShow()
{
    centreOnParent(this);
    Form48->close();
    Form4->importar = 1;
    for (QCheckBox *b : CheckBoxes)
        b->setChecked(false);
}

void TForm49::Button1Click()
{
    Form4->importar = 1;
    const QString name = Form4->Edit1->text();
    if (name.isEmpty() || Form4->ComboBox1->currentText() != "Si") {
        Dialogs::showMessage("Solo concurso con nombre correcto del mismo...");
        return;
    }
    if (!std::any_of(CheckBoxes.begin(), CheckBoxes.end(), [](QCheckBox *b) { return b->isChecked(); })) {
        Dialogs::showMessage(QString::fromUtf8("Tienes que seleccionar algún modo..."));
        return;
    }
    Form1->modos = takeTicked(CheckBoxes);
    contestfile::Definition d;
    d.name = name;
    d.bands = Form1->bandas;
    d.modes = Form1->modos;
    d.puntosEa = Form4->ComboBox2->currentText();
    d.puntosDx = Form4->ComboBox3->currentText();
    d.multiDx = Form4->ComboBox4->currentText();
    d.multiMatricula = Form4->ComboBox5->currentText();
    d.distritos = Form4->CheckBox3->isChecked();
    d.numeral = Form4->CheckBox5->isChecked();
    d.distritosEa = Form4->CheckBox4->isChecked();
    d.multiEa = Form4->ComboBox7->currentText();
    const QStringList lines = contestfile::exportLines(d);
    Form4->Memo3->SetLines(lines);

    const QString path = Dialogs::saveFile(QString(), "Concurso (*.cso)|*.cso", "cso", name + ".cso");
    if (path.isEmpty())
        return;
    QString error;
    if (!writeLines(path, lines, &error)) {
        Dialogs::error("No se ha podido guardar " + path + ": " + error);
        return;
    }
    Dialogs::showMessage(QString::fromUtf8("El archivo de configuración ha sido guardado..."));
    close();
    Form4->Memo2->SetLines(readLines(path));
    Form4->aplicaConcurso(true);
}

void TForm49::Button2Click()
{
    Form4->importar = 0;
    close();
}
