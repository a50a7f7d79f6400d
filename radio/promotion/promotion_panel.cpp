#include "radio/promotion/promotion_panel.h"

#include "app/main_window.h"
#include "core/logbook/log_book_window.h"
#include "platform/dialogs.h"
#include "platform/guard.h"
#include "platform/memo.h"
#include "platform/text_file.h"
#include "radio/promotion/promotion_file.h"
#include "radio/promotion/promotion_screen.h"
#include "radio/promotion/spelling.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TForm8 *Form8 = nullptr;

namespace {
constexpr int kAlto = 27;
constexpr int kPaso = 31;
constexpr int kArriba = 44;

const char *const kTitulos[7] = {"CQ", "Responder", "Nombre", "Despedida", "Personal 1", "Personal 2", "Personal 3"};
const char *const kTextos[7] = {
    "CQ CQ CQ DE <MYCALL> DESDE LA ESCUELA, EN UNA DEMOSTRACIÓN DE RADIO PARA LOS ALUMNOS. CQ CQ DE <MYCALL> K",
    "<CALL> DE <MYCALL> MUCHAS GRACIAS POR RESPONDER. TE RECIBIMOS 5-9 AQUÍ EN LA ESCUELA. ¿QSL?",
    "<CALL> DE <MYCALL> MI NOMBRE ES <OPERADOR>, <NOMBRE> Y TENGO ... AÑOS. ¿QSL?",
    "MUCHAS GRACIAS POR TU CONTACTO, 7-3 <CALL> DE <MYCALL>",
    "<SUINDI> DE <MIINDI> GRACIAS AMIGO POR TU CONTACTO. 7-3",
    "<CALL> DE <MYCALL>",
    "<CALL> DE <MYCALL>"};

const char *const kAyuda[] = {"INFORMACIÓN DE MACROS DE PROMOCIÓN:",
                              "Cuando se pone una palabra en el macro entre < y >",
                              "se cambia por cierta información:",
                              "<MYCALL> Indicativo usado en la actividad (Deletreado)",
                              "<CALL> Indicativo del corresponsal (Deletreado)",
                              "<NOMBRE> Nombre del operador actual (Deletreado)",
                              "<OPERADOR> Nombre del operador actual",
                              "<MIINDI> Indicativo usado en la actividad",
                              "<SUINDI> Indicativo del corresponsal"};
} // namespace

TForm8::TForm8(QWidget *parent)
    : QWidget(parent)
{
    Form8 = this;
    setWindowTitle(QString::fromUtf8("Panel de Control de Promoción de la Radio"));
    buildUi();
    onEvent(Form1->Control1, &QAction::triggered, this, [this] {
        show();
        raise();
    });
    FormCreate();
}

TForm8::~TForm8()
{
    if (Form8 == this)
        Form8 = nullptr;
}

void TForm8::buildUi()
{
    // The title wraps to fit above the buttons of the narrow panel.
    auto *titulo = new QLabel("Macros Demostraciones", this);
    titulo->setObjectName("titulo");
    titulo->setWordWrap(true);
    titulo->setGeometry(8, 4, 119, kArriba - 8);
    titulo->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    const auto etiqueta = [this](const char *texto, int x) {
        auto *l = new QLabel(QString::fromUtf8(texto), this);
        l->adjustSize();
        l->move(x, kArriba - 4 - l->height());
    };
    etiqueta("Texto Botón", 140);
    etiqueta("Macro", 276);

    QPushButton **macro[7] = {&Button1, &Button2, &Button3, &Button4, &Button5, &Button6, &Button7};
    QLineEdit **textos[7] = {&Edit1, &Edit2, &Edit3, &Edit4, &Edit5, &Edit6, &Edit7};
    QLineEdit **titulos[7] = {&Edit8, &Edit9, &Edit10, &Edit11, &Edit12, &Edit13, &Edit14};
    for (int i = 0; i < 7; ++i) {
        const int y = kArriba + i * kPaso;
        *macro[i] = new QPushButton(QString::fromUtf8(kTitulos[i]), this);
        (*macro[i])->setGeometry(8, y, 119, kAlto);
        *titulos[i] = new QLineEdit("Edit" + QString::number(8 + i), this);
        (*titulos[i])->setGeometry(140, y, 130, kAlto);
        *textos[i] = new QLineEdit(QString::fromUtf8(kTextos[i]), this);
        (*textos[i])->setGeometry(276, y, 458, kAlto);
        onEvent(*macro[i], &QPushButton::clicked, this, [this, i] { macroClick(i + 1); });
    }
    const char *const nombres[4] = {"Guardar", "Abrir", "Ayuda", "Config."};
    QPushButton **otros[4] = {&Button8, &Button9, &Button10, &Button11};
    for (int i = 0; i < 4; ++i) {
        *otros[i] = new QPushButton(nombres[i], this);
        (*otros[i])->setGeometry(8, kArriba + (7 + i) * kPaso + 8, 119, kAlto);
    }
    onEvent(Button8, &QPushButton::clicked, this, [this] { Button8Click(); });
    onEvent(Button9, &QPushButton::clicked, this, [this] { Button9Click(); });
    onEvent(Button10, &QPushButton::clicked, this, [this] { Button10Click(); });
    onEvent(Button11, &QPushButton::clicked, this, [this] { Button11Click(); });
    Memo1 = new TMemo(this);
    Memo1->hide();
    setFixedHeight(kArriba + 11 * kPaso + 16);
}

std::array<QLineEdit *, 14> TForm8::cajas() const
{
    return {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, Edit10, Edit11, Edit12, Edit13, Edit14};
}

std::array<QPushButton *, 7> TForm8::botones() const
{
    return {Button1, Button2, Button3, Button4, Button5, Button6, Button7};
}

void TForm8::aplicaTitulos()
{
    const auto c = cajas();
    const auto b = botones();
    for (int i = 0; i < 7; ++i)
        b[i]->setText(c[7 + i]->text());
}

void TForm8::FormCreate()
{
    setFixedWidth(kAnchoBotones);
    QStringList lineas;
    if (!readLines(defaultPromotionPath(), lineas))
        return;
    Memo1->SetLines(lineas);
    // A short file fills what it holds and leaves the captions as they are.
    const auto c = cajas();
    for (int i = 0; i < kPromotionLines; ++i) {
        if (i >= Memo1->LineCount())
            return;
        c[i]->setText(Memo1->Line(i));
    }
    aplicaTitulos();
}

void TForm8::macroClick(int n)
{
    const PromoSources fuentes{Form4->Edit3->text(), Form1->Edit1->text(), Form1->ComboBox3->currentText(),
                               Form1->UsarCdigoICAO1->isChecked()};
    Form7->Label1->setText(ExpandPromoMacro(cajas()[n - 1]->text(), fuentes));
}

void TForm8::Button8Click()
{
    const QString ruta = Dialogs::saveFile("Guardar Promoción Radio", promotionFilter(), "kqx");
    if (ruta.isEmpty())
        return;
    QStringList lineas;
    for (QLineEdit *e : cajas())
        lineas << e->text();
    Memo1->SetLines(lineas);
    QString error;
    if (!writeLines(ruta, Memo1->Lines(), &error))
        Dialogs::error("No se ha podido guardar " + ruta + ": " + error);
}

void TForm8::Button9Click()
{
    const QString ruta = Dialogs::openFile("Abrir Promoción Radio", promotionFilter(), "kqx");
    if (ruta.isEmpty())
        return;
    QStringList lineas;
    QString error;
    if (!readLines(ruta, lineas, &error)) {
        Dialogs::error("No se ha podido leer " + ruta + ": " + error);
        return;
    }
    // Nothing changes unless the file holds every text and caption.
    if (lineas.size() < kPromotionLines) {
        Dialogs::error(QString::fromUtf8("No se ha podido leer ") + ruta
                       + QString::fromUtf8(": un fichero de promoción tiene 14 líneas y este tiene ")
                       + QString::number(lineas.size()) + ".");
        return;
    }
    Memo1->SetLines(lineas);
    const auto c = cajas();
    for (int i = 0; i < kPromotionLines; ++i)
        c[i]->setText(Memo1->Line(i));
    aplicaTitulos();
}

void TForm8::Button10Click()
{
    QStringList lineas;
    for (const char *l : kAyuda)
        lineas << QString::fromUtf8(l);
    Dialogs::showMessage(lineas.join(QLatin1Char('\r')));
}

void TForm8::Button11Click()
{
    if (width() == kAnchoBotones) {
        setFixedWidth(kAnchoEdicion);
        Button11->setText("Aplicar");
    } else {
        setFixedWidth(kAnchoBotones);
        Button11->setText("Config.");
        aplicaTitulos();
    }
}
