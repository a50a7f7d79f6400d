#include "core/geo/locator_calculator_window.h"

#include "core/geo/decimal_text.h"
#include "core/geo/geography.h"
#include "platform/dialogs.h"
#include "platform/edit_options.h"
#include "platform/guard.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TForm54 *Form54 = nullptr;

TForm54::TForm54(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    Form54 = this;
    setObjectName("Form54");
    setWindowTitle("Locator Calculator 1.0");
    buildUi();
}

void TForm54::buildUi()
{
    auto *layout = new QVBoxLayout(this);
    const auto punto = [&](const char *titulo, QLineEdit *&lat, const char *latText, QLineEdit *&lon,
                           const char *lonText, QLineEdit *&loc, QPushButton *&aLocator,
                           QPushButton *&aCoordenadas) {
        auto *box = new QGroupBox(titulo, this);
        auto *grid = new QGridLayout(box);
        const auto caja = [&](QLineEdit *&edit, const char *label, int row) {
            edit = new QLineEdit(box);
            limitTyping(edit, 6);
            grid->addWidget(new QLabel(label, box), row, 0);
            grid->addWidget(edit, row, 1);
        };
        caja(lat, latText, 0);
        caja(lon, lonText, 1);
        caja(loc, "Locator:", 2);
        aLocator = new QPushButton("Locator", box);
        aCoordenadas = new QPushButton("Coordenadas", box);
        grid->addWidget(aLocator, 3, 0);
        grid->addWidget(aCoordenadas, 3, 1);
        return box;
    };
    auto *puntos = new QHBoxLayout;
    puntos->addWidget(punto("Punto 1", Edit1, "Latitud 1:", Edit2, "Longitud 1:", Edit3, Button1, Button2));
    puntos->addWidget(punto("Punto 2", Edit4, "Latitud 2:", Edit5, "Longitud 2:", Edit6, Button4, Button5));
    layout->addLayout(puntos);

    auto *calculos = new QGroupBox(QString::fromUtf8("Cálculos 1<-->2"), this);
    auto *grid = new QGridLayout(calculos);
    Label8 = new QLabel("0 Km", calculos);
    Label9 = new QLabel(QString::fromUtf8("0º"), calculos);
    grid->addWidget(new QLabel("Distancia:", calculos), 0, 0);
    grid->addWidget(Label8, 0, 1);
    grid->addWidget(new QLabel("Azimut:", calculos), 1, 0);
    grid->addWidget(Label9, 1, 1);
    layout->addWidget(calculos);

    Button3 = new QPushButton("Cerrar", this);
    layout->addWidget(Button3, 0, Qt::AlignRight);

    onEvent(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    onEvent(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    onEvent(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    onEvent(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
    onEvent(Button3, &QPushButton::clicked, this, [this] { close(); });
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TForm54::FormShow()
{
    for (QLineEdit *e : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6})
        e->clear();
    Label8->setText("0 Km");
    Label9->setText(QString::fromUtf8("0º"));
    if (const QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
}

void TForm54::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TForm54::locatorDesdeCoordenadas(QLineEdit *lat, QLineEdit *lon, QLineEdit *locator)
{
    if (lat->text().isEmpty() || lon->text().isEmpty()) {
        Dialogs::showMessage("Las coordenadas no son correctas...");
        return;
    }
    const auto la = parseDecimal(lat->text());
    const auto lo = parseDecimal(lon->text());
    if (!la || !lo)
        return;
    locator->setText(latlong_to_maidenhead(*la, *lo));
    actualizarResultados();
}

void TForm54::coordenadasDesdeLocator(QLineEdit *lat, QLineEdit *lon, QLineEdit *locator)
{
    if (locator->text().size() < 4) {
        Dialogs::showMessage("Introduce un Locator correcto...");
        return;
    }
    lat->clear();
    lon->clear();
    const auto pos = maidenhead_to_latlong(locator->text());
    if (!pos)
        return;
    lat->setText(formatCoordinate(pos->lat));
    lon->setText(formatCoordinate(pos->lon));
    actualizarResultados();
}

void TForm54::actualizarResultados()
{
    const auto labels = locatorCalculatorLabels(Edit1->text(), Edit2->text(), Edit4->text(), Edit5->text());
    if (!labels)
        return;
    Label8->setText(labels->distancia);
    Label9->setText(labels->azimut);
}

void TForm54::Button1Click() { locatorDesdeCoordenadas(Edit1, Edit2, Edit3); }
void TForm54::Button2Click() { coordenadasDesdeLocator(Edit1, Edit2, Edit3); }
void TForm54::Button4Click() { locatorDesdeCoordenadas(Edit4, Edit5, Edit6); }
void TForm54::Button5Click() { coordenadasDesdeLocator(Edit4, Edit5, Edit6); }
