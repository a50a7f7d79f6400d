#pragma once
#include <QObject>
#include <QString>
#include <functional>

class QSystemTrayIcon;

// A tray icon with a balloon. Where the desktop has no tray, the balloon text
// goes to the fallback (the main window's status bar).
class TTrayIcon : public QObject
{
    Q_OBJECT
public:
    explicit TTrayIcon(QObject *parent = nullptr);

    bool Visible() const { return m_visible; }
    void SetVisible(bool visible);
    QString BalloonTitle;
    QString BalloonHint;
    int BalloonTimeout = 5000;
    int BalloonFlags = 1; // 0 none, 1 information, 2 warning, 3 error
    void ShowBalloonHint();

    static void setFallback(std::function<void(const QString &title, const QString &text)> fallback);

signals:
    void Click();
    void DblClick();
    void BalloonClick();

private:
    QSystemTrayIcon *m_icon = nullptr;
    bool m_visible = false;
};

// The balloon of a tray icon: nothing without an icon; otherwise the icon is
// made visible and shows title and text with its kind (0 none, 1 information,
// 2 warning, 3 error) for the time-out. Runs on the user-interface thread,
// from whichever thread it is called.
void muestraglobo(TTrayIcon *icon, const QString &title, const QString &text, int flags, int timeoutMs);
