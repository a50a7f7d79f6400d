#include "core/geo/station_window.h"

#include "app/main_window.h"
#include "core/geo/decimal_text.h"
#include "core/geo/geography.h"
#include "platform/dialogs.h"
#include "platform/edit_options.h"
#include "platform/guard.h"
#include "platform/paths.h"
#include "platform/status_bar.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>
#include <vector>

TForm3 *Form3 = nullptr;

namespace {

bool locatorDeLongitudValida(const QString &locator)
{
    return locator.size() == 4 || locator.size() == 6;
}

// The field turns red for 300 ms while events keep being processed.
void destellarRojo(QWidget *campo)
{
    const QPalette normal = campo->palette();
    QPalette rojo = normal;
    rojo.setColor(QPalette::Base, Qt::red);
    campo->setPalette(rojo);
    QEventLoop espera;
    QTimer::singleShot(300, &espera, &QEventLoop::quit);
    espera.exec();
    campo->setPalette(normal);
}

} // namespace

TForm3::TForm3(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    Form3 = this;
    setObjectName("Form3");
    setWindowTitle(QString::fromUtf8("Información de la Estación"));
    buildUi();
    BitBtn2Click();
    comprobarDatosAlInicio();
}

void TForm3::buildUi()
{
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    layout->addLayout(form);
    const auto campo = [&](QLineEdit *&edit, const char *objectName, const char *label) {
        edit = new QLineEdit(this);
        edit->setObjectName(objectName);
        if (label)
            form->addRow(QString::fromUtf8(label), edit);
        else
            form->addRow(edit);
    };
    campo(Edit2, "Edit2", "Distintivo");
    campo(Edit1, "Edit1", "Nombre");
    campo(Edit3, "Edit3", "Dirección (Calle, número...)");
    campo(Edit4, "Edit4", "C. Postal");
    campo(Edit5, "Edit5", "Provincia");
    campo(Edit6, "Edit6", "País");
    campo(Edit7, "Edit7", "Locator");
    campo(Edit8, "Edit8", "Email");
    campo(Edit9, "Edit9", "Página Web");
    campo(Edit10, "Edit10", "Transceptor");
    campo(Edit11, "Edit11", "Antena");
    campo(Edit12, "Edit12", "Micrófono");
    campo(Edit13, "Edit13", "Mi Latitud");
    campo(Edit14, "Edit14", "Mi longitud");
    CheckBox1 = new QCheckBox("Comentario QSOs (mantiene comentario en todos los contactos)", this);
    form->addRow(CheckBox1);
    campo(Edit15, "Edit15", nullptr);

    typedUpperCase(Edit2);
    typedUpperCase(Edit7);
    typedUpperCase(Edit15);
    limitTyping(Edit4, 5);
    limitTyping(Edit7, 6);
    Edit13->setReadOnly(true);
    Edit14->setReadOnly(true);
    onEvent(Edit7, &QLineEdit::editingFinished, this, [this] { Edit7Exit(); });

    auto *botones = new QHBoxLayout;
    layout->addLayout(botones);
    botones->addStretch();
    BitBtn2 = new QPushButton("&Cancelar", this);
    BitBtn2->setVisible(false);
    BitBtn1 = new QPushButton("&Guardar", this);
    BitBtn1->setDefault(true);
    botones->addWidget(BitBtn2);
    botones->addWidget(BitBtn1);
    onEvent(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    onEvent(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
}

void TForm3::BitBtn2Click()
{
    const QString ini = programPath("config.ini");
    const std::pair<QLineEdit *, const char *> campos[] = {
        {Edit2, "Callsign"},     {Edit1, "Name"},     {Edit3, "Address"},  {Edit4, "ZIP"},
        {Edit5, "State"},        {Edit6, "Country"},  {Edit7, "Locator"},  {Edit8, "Email"},
        {Edit9, "Web"},          {Edit10, "Transceptor"}, {Edit11, "Antena"}, {Edit12, "Microfono"},
        {Edit13, "Latitud"},     {Edit14, "Longitud"}, {Edit15, "Comentario"}};
    for (const auto &[edit, clave] : campos)
        edit->setText(Form1->leekey(ini, clave));
    CheckBox1->setChecked(Form1->leekey(ini, "Mantener") == "1");
}

void TForm3::comprobarDatosAlInicio()
{
    if (!locatorDeLongitudValida(Edit7->text())) {
        Dialogs::showMessage("Tu Locator no es correcto, introduce tu Locator con cuatro o seis caracteres...");
        Dialogs::showModal(this);
    }
    const bool completos = !Edit2->text().isEmpty() && !Edit1->text().isEmpty() && !Edit13->text().isEmpty()
                           && (!Edit14->text().isEmpty() || isVisible());
    if (completos)
        hide();
    else
        Dialogs::showModal(this);
}

bool TForm3::posicionDesdeLocator()
{
    Edit13->clear();
    Edit14->clear();
    const auto pos = maidenhead_to_latlong(Edit7->text());
    if (!pos)
        return false;
    Edit13->setText(formatCoordinate(pos->lat));
    Edit14->setText(formatCoordinate(pos->lon));
    return true;
}

void TForm3::Edit7Exit()
{
    if (locatorDeLongitudValida(Edit7->text()))
        posicionDesdeLocator();
}

void TForm3::BitBtn1Click()
{
    // The red flashes process events; a second click meanwhile is ignored.
    if (m_guardando)
        return;
    m_guardando = true;
    const auto fin = qScopeGuard([this] { m_guardando = false; });

    bool falta = false;
    for (QLineEdit *campo : {Edit2, Edit1}) {
        if (campo->text().isEmpty()) {
            destellarRojo(campo);
            falta = true;
        }
    }
    if (Edit7->text().size() <= 3) {
        destellarRojo(Edit7);
        falta = true;
    }
    if (falta)
        return;

    const QString ini = programPath("config.ini");
    const std::pair<const char *, QLineEdit *> claves[] = {
        {"Callsign", Edit2}, {"Name", Edit1},     {"Address", Edit3},     {"ZIP", Edit4},
        {"State", Edit5},    {"Country", Edit6},  {"Locator", Edit7},     {"Email", Edit8},
        {"Web", Edit9},      {"Transceptor", Edit10}, {"Antena", Edit11}, {"Microfono", Edit12},
        {"Latitud", Edit13}, {"Longitud", Edit14}, {"Comentario", Edit15}};
    for (const auto &[clave, edit] : claves)
        Form1->grabakey(ini, clave, edit->text());
    Form1->ComentarioPermanente = Edit15->text();
    if (CheckBox1->isChecked()) {
        Form1->Permanente = "1";
        Form1->StatusBar1->SetPanel(6, "Comentario Activado");
        Form1->ActivarComentario1->setChecked(true);
        Form1->grabakey(ini, "Mantener", "1");
    } else {
        Form1->grabakey(ini, "Mantener", "0");
        Form1->Permanente = "0";
        Form1->ActivarComentario1->setChecked(false);
        Form1->StatusBar1->SetPanel(6, QString());
    }

    // A locator whose third or fourth character is no digit has no position:
    // it is refused like one of the wrong length.
    if (locatorDeLongitudValida(Edit7->text()) && posicionDesdeLocator()) {
        accept();
    } else {
        Dialogs::showMessage("Necesitas introducir tu Locator correcto de cuatro o seis caracteres...");
        destellarRojo(Edit7);
    }
}

void TForm3::reject()
{
}

void TForm3::closeEvent(QCloseEvent *event)
{
    event->ignore();
    if (isVisible())
        BitBtn1Click();
}
