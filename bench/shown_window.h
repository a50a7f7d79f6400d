#pragma once
// Benchmarks of what the user waits for with the window on a real screen:
// run them under scripts/with-x (Xvfb and openbox, QT_QPA_PLATFORM=xcb).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <benchmark/benchmark.h>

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

// Runs what is pending, paints included, as the event loop does after a handler returns.
inline void finishTurn()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}
