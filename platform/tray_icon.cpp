#include "platform/tray_icon.h"

#include <QApplication>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QPointer>
#include <QThread>

namespace {
std::function<void(const QString &, const QString &)> &fallback()
{
    static std::function<void(const QString &, const QString &)> f;
    return f;
}

QSystemTrayIcon::MessageIcon messageIcon(int flags)
{
    switch (flags) {
    case 0:
        return QSystemTrayIcon::NoIcon;
    case 2:
        return QSystemTrayIcon::Warning;
    case 3:
        return QSystemTrayIcon::Critical;
    default:
        return QSystemTrayIcon::Information;
    }
}
} // namespace

TTrayIcon::TTrayIcon(QObject *parent)
    : QObject(parent)
{
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        m_icon = new QSystemTrayIcon(this);
        // A tray entry without a picture shows as an empty slot.
        QIcon picture = QApplication::windowIcon();
        if (picture.isNull())
            picture = QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation);
        m_icon->setIcon(picture);
        connect(m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            if (reason == QSystemTrayIcon::Trigger)
                emit Click();
            else if (reason == QSystemTrayIcon::DoubleClick)
                emit DblClick();
        });
        connect(m_icon, &QSystemTrayIcon::messageClicked, this, &TTrayIcon::BalloonClick);
    }
}

void TTrayIcon::SetVisible(bool visible)
{
    m_visible = visible;
    if (m_icon)
        m_icon->setVisible(visible);
}

void TTrayIcon::ShowBalloonHint()
{
    // Notices break their lines with CR.
    QString hint = BalloonHint;
    hint.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (m_icon && m_icon->isVisible())
        m_icon->showMessage(BalloonTitle, hint, messageIcon(BalloonFlags), BalloonTimeout);
    else if (fallback())
        fallback()(BalloonTitle, BalloonHint);
}

void TTrayIcon::setFallback(std::function<void(const QString &, const QString &)> f)
{
    fallback() = std::move(f);
}

void muestraglobo(TTrayIcon *icon, const QString &title, const QString &text, int flags, int timeoutMs)
{
    if (!icon)
        return;
    QPointer<TTrayIcon> target(icon);
    const auto show = [target, title, text, flags, timeoutMs] {
        if (!target)
            return;
        target->SetVisible(true);
        target->BalloonTitle = title;
        target->BalloonHint = text;
        target->BalloonFlags = flags;
        target->BalloonTimeout = timeoutMs;
        target->ShowBalloonHint();
    };
    if (QThread::currentThread() == icon->thread())
        show();
    else
        QMetaObject::invokeMethod(icon, show, Qt::QueuedConnection);
}
