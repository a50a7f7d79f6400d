#include "core/grid/visible_columns_window.h"

#include "app/main_window.h"
#include "platform/guard.h"
#include "platform/paths.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TForm37 *Form37 = nullptr;

namespace {
const char *const kCaptions[30] = {
    "Número de QSO", "Indicativo", "UTC", "Fecha", "Banda", "Modo", "RST Enviado", "RST Recibido",
    "DXCC", "Continente", "Zona CQ", "Zona ITU", "Operador", "UTC Unix", "QSL Enviada", "QSL Recibida",
    "Modo de QSL", "eQSL Enviada", "eQSL Recibida", "Nombre", "Dirección 1", "Dirección 2",
    "Código Postal", "País", "Locator", "Email", "Manager QSL ", "Comentarios", "Diplomas", "Frecuencia"};
// Ticked when the settings were never saved.
constexpr int kDefaultColumns[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 12, 14, 15, 17, 18, 19, 24, 27};

QString key(int column)
{
    return "ColCheck" + QString::number(column + 1);
}
} // namespace

TForm37::TForm37(QWidget *parent)
    : QDialog(parent)
{
    Form37 = this;
    buildUi();
    const QString ini = programPath("config.ini");
    if (!Form1->leekey(ini, key(0)).isEmpty()) {
        for (int c = 0; c < 30; ++c)
            CheckBox[c]->setChecked(Form1->leekey(ini, key(c)) == "TRUE");
    } else {
        for (int c : kDefaultColumns)
            CheckBox[c]->setChecked(true);
    }
    Form1->colocacolumnas();
}

void TForm37::buildUi()
{
    setWindowTitle("Columnas visibles");
    auto *layout = new QVBoxLayout(this);
    auto *boxes = new QGridLayout;
    for (int c = 0; c < 30; ++c) {
        auto *box = new QCheckBox(QString::fromUtf8(kCaptions[c]), this);
        CheckBox << box;
        boxes->addWidget(box, c % 10, c / 10);
    }
    layout->addLayout(boxes);
    auto *buttons = new QHBoxLayout;
    Button1 = new QPushButton("&Guardar", this);
    Button2 = new QPushButton("&Cancelar", this);
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    layout->addLayout(buttons);
    onEvent(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    onEvent(Button2, &QPushButton::clicked, this, [this] { close(); });
}

bool TForm37::columnaVisible(int column) const
{
    return column >= 0 && column < CheckBox.size() && CheckBox[column]->isChecked();
}

void TForm37::Button1Click()
{
    const QString ini = programPath("config.ini");
    for (int c = 0; c < 30; ++c)
        Form1->grabakey(ini, key(c), CheckBox[c]->isChecked() ? "TRUE" : "FALSE");
    Form1->colocacolumnas();
    close();
}
