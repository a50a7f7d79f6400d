#include "radio/rig/ptt_choice_window.h"

#include "app/main_window.h"
#include "platform/dialogs.h"
#include "platform/guard.h"
#include "platform/paths.h"
#include "platform/radio_group.h"
#include "radio/omnirig/rig_setup_dialog.h"
#include "radio/rig/qt_serial_line.h"
#include "radio/rig/serial_ptt.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSerialPortInfo>
#include <QVBoxLayout>

#include <algorithm>

TForm12 *Form12 = nullptr;

namespace {
// Absent, empty or unreadable keys read as index 0.
int indice(const QString &texto, int cuantos)
{
    bool ok = false;
    const int i = texto.trimmed().toInt(&ok);
    return ok && i >= 0 && i < cuantos ? i : 0;
}

bool esNumero(const QString &texto)
{
    bool ok = false;
    texto.trimmed().toInt(&ok);
    return ok;
}
} // namespace

TForm12::TForm12(QWidget *parent)
    : QDialog(parent)
    , m_serie(std::make_unique<SerialPtt>(std::make_unique<QtSerialLine>()))
{
    Form12 = this;
    setWindowTitle("Transceptor");
    buildUi();
    Button2Click();
    onEvent(Form1->ConfigurarCAT1, &QAction::triggered, this, [this] { abre(); });
    onEvent(Form1->Configuracion1, &QAction::triggered, this, [this] { abre(); });
}

TForm12::~TForm12()
{
    if (Form12 == this)
        Form12 = nullptr;
}

void TForm12::buildUi()
{
    auto *layout = new QVBoxLayout(this);
    RadioGroup1 = new TRadioGroup("Selección de Transceptor", {"Vox", "Puerto Serie", "CAT "}, 1, this);
    layout->addWidget(RadioGroup1);
    auto *form = new QFormLayout;
    ComboBox1 = new QComboBox(this);
    ComboBox1->setMinimumContentsLength(16);
    ComboBox2 = new QComboBox(this);
    ComboBox2->addItems({"DTR", "RTS"});
    form->addRow("Puerto:", ComboBox1);
    form->addRow("Línea:", ComboBox2);
    layout->addLayout(form);
    Button3 = new QPushButton("Configurar CAT", this);
    layout->addWidget(Button3);
    auto *botones = new QHBoxLayout;
    Button1 = new QPushButton("Aceptar", this);
    Button2 = new QPushButton("Cancelar", this);
    botones->addWidget(Button1);
    botones->addWidget(Button2);
    layout->addLayout(botones);
    onEvent(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    onEvent(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    onEvent(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
}

void TForm12::listaPuertos(const QString &elegido)
{
    QStringList puertos;
    for (const QSerialPortInfo &p : QSerialPortInfo::availablePorts())
        puertos << p.systemLocation();
    std::sort(puertos.begin(), puertos.end());
    // A stored device that is not plugged in now keeps its place in the choice.
    if (!elegido.isEmpty() && !puertos.contains(elegido))
        puertos << elegido;
    puertos << QString();
    ComboBox1->clear();
    ComboBox1->addItems(puertos);
    ComboBox1->setCurrentIndex(int(puertos.indexOf(elegido)));
}

void TForm12::lee()
{
    const QString ini = programPath("config.ini");
    RadioGroup1->SetItemIndex(indice(Form1->leekey(ini, "Transceiver"), RadioGroup1->Count()));
    const QString puerto = Form1->leekey(ini, "Comport").trimmed();
    // A plain number is the index of an older file's COM list: no device here.
    listaPuertos(esNumero(puerto) ? QString() : puerto);
    ComboBox2->setCurrentIndex(indice(Form1->leekey(ini, "PortBool"), ComboBox2->count()));
}

void TForm12::Button2Click()
{
    reject();
}

void TForm12::reject()
{
    lee();
    QDialog::reject();
}

void TForm12::Button1Click()
{
    const QString ini = programPath("config.ini");
    Form1->grabakey(ini, "Transceiver", QString::number(RadioGroup1->ItemIndex()));
    Form1->grabakey(ini, "Comport", ComboBox1->currentText());
    Form1->grabakey(ini, "PortBool", QString::number(ComboBox2->currentIndex()));
    // The next keying opens the port chosen now.
    m_serie->close();
    accept();
}

void TForm12::Button3Click()
{
    if (!m_configuracion)
        m_configuracion = new RigSetupDialog(this);
    m_configuracion->load();
    Dialogs::showModal(m_configuracion);
}

void TForm12::abre()
{
    lee();
    Dialogs::showModal(this);
}

void TForm12::usaPuertoSerie(std::unique_ptr<SerialLine> line)
{
    m_serie = std::make_unique<SerialPtt>(std::move(line));
}
