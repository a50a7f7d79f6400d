#include "app/styles.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

namespace {
QString g_active = QStringLiteral("Windows");

QPalette carbonPalette()
{
    QPalette p;
    const QColor window(37, 37, 38), base(24, 24, 24), text(240, 240, 240), accent(0, 122, 204);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::ToolTipBase, window);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, QColor(51, 51, 55));
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::white);
    p.setColor(QPalette::Highlight, accent);
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(128, 128, 128));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(128, 128, 128));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(128, 128, 128));
    return p;
}
} // namespace

void activateStyle(const QString &name)
{
    qApp->setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    if (name.compare(QLatin1String("Carbon"), Qt::CaseInsensitive) == 0) {
        g_active = QStringLiteral("Carbon");
        qApp->setPalette(carbonPalette());
    } else {
        g_active = QStringLiteral("Windows");
        qApp->setPalette(qApp->style()->standardPalette());
    }
}

QString activeStyleName()
{
    return g_active;
}

void setButtonTextColor(QWidget *button, const QColor &color)
{
    QPalette p = button->palette();
    p.setColor(QPalette::Active, QPalette::ButtonText, color);
    p.setColor(QPalette::Inactive, QPalette::ButtonText, color);
    p.setColor(QPalette::Disabled, QPalette::ButtonText,
               qApp->palette().color(QPalette::Disabled, QPalette::ButtonText));
    button->setPalette(p);
}
