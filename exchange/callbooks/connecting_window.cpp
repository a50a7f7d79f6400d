#include "exchange/callbooks/connecting_window.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>

TForm43 *Form43 = nullptr;

TForm43::TForm43(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    Form43 = this;
    setCursor(Qt::BusyCursor);
    auto *layout = new QHBoxLayout(this);
    Image1 = new QLabel(this);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_BrowserReload).pixmap(32, 32));
    Label1 = new QLabel(QStringLiteral("Conectando con servidores..."), this);
    layout->addWidget(Image1);
    layout->addWidget(Label1);
    adjustSize();
}

TForm43::~TForm43()
{
    if (Form43 == this)
        Form43 = nullptr;
}

void TForm43::showNow()
{
    if (const QWidget *owner = parentWidget())
        move(owner->geometry().center() - rect().center());
    show();
    repaint();
}
