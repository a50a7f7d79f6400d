#pragma once
// Benchmarks of what the user waits for with the window on a real screen:
// run them under scripts/with-x (Xvfb and openbox, QT_QPA_PLATFORM=xcb).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <benchmark/benchmark.h>
#include <ctime>

// True when the window is shown on an X server; otherwise the benchmark is skipped with the reason.
inline bool showOnScreen(benchmark::State &state, QWidget *window)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        state.SkipWithError("needs an X server: run under scripts/with-x");
        return false;
    }
    window->show();
    QElapsedTimer t;
    t.start();
    while ((!window->windowHandle() || !window->windowHandle()->isExposed()) && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // The first paints and the window manager's moves settle.
    while (t.elapsed() < 5500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return window->windowHandle() && window->windowHandle()->isExposed();
}

// CPU time of the calling thread so far, in milliseconds.
inline double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Lets events run for a while, as an idle program does between two things the user does.
inline void idle(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Runs what is pending, paints included, as the event loop does after a handler returns.
inline void finishTurn()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// A timer due every millisecond while it runs: the longest gap between its
// runs, up to stop(), is the longest time the thread took no timer.
class StallMeter
{
public:
    StallMeter()
    {
        m_ticker.setInterval(1);
        QObject::connect(&m_ticker, &QTimer::timeout, [this] { m_longest = qMax(m_longest, m_sinceTick.restart()); });
    }
    void start()
    {
        m_longest = 0;
        m_sinceTick.start();
        m_ticker.start();
    }
    // The longest stall since start().
    qint64 stop()
    {
        m_ticker.stop();
        return qMax(m_longest, m_sinceTick.elapsed());
    }

private:
    QTimer m_ticker;
    QElapsedTimer m_sinceTick;
    qint64 m_longest = 0;
};
