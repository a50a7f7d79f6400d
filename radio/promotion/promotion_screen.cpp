#include "radio/promotion/promotion_screen.h"

#include "app/main_window.h"
#include "platform/dialogs.h"
#include "platform/guard.h"

#include <QAction>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TForm7 *Form7 = nullptr;

namespace {
QFont bigFont()
{
    QFont f;
    if (QFontDatabase::families().contains(QStringLiteral("Tahoma")))
        f.setFamily(QStringLiteral("Tahoma"));
    else
        f = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    f.setPixelSize(40);
    return f;
}
} // namespace

TForm7::TForm7(QWidget *parent)
    : QWidget(parent)
{
    Form7 = this;
    setWindowTitle(QString::fromUtf8("Pantalla de Promoción de la Radio"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *top = new QHBoxLayout;
    top->setContentsMargins(4, 4, 4, 0);
    SpeedButton1 = new QPushButton("Color", this);
    SpeedButton2 = new QPushButton("Fuente", this);
    top->addWidget(SpeedButton1);
    top->addWidget(SpeedButton2);
    top->addStretch(1);
    layout->addLayout(top);
    Label1 = new QLabel(this);
    Label1->setTextFormat(Qt::PlainText);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    Label1->setAutoFillBackground(true);
    Label1->setFont(bigFont());
    Label1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    layout->addWidget(Label1, 1);
    resize(900, 500);

    onEvent(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    onEvent(SpeedButton2, &QPushButton::clicked, this, [this] { SpeedButton2Click(); });
    onEvent(Form1->Pantalla1, &QAction::triggered, this, [this] {
        show();
        raise();
    });
}

TForm7::~TForm7()
{
    if (Form7 == this)
        Form7 = nullptr;
}

void TForm7::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
}

void TForm7::SpeedButton1Click()
{
    const QColor colour = Dialogs::chooseColour(Label1->palette().color(QPalette::Window));
    if (!colour.isValid())
        return;
    QPalette p = Label1->palette();
    p.setColor(QPalette::Window, colour);
    Label1->setPalette(p);
}

void TForm7::SpeedButton2Click()
{
    QFont font = Label1->font();
    if (Dialogs::chooseFont(font))
        Label1->setFont(font);
}
