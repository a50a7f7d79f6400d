#include "platform/paint_gate.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

PaintGate::PaintGate(QWidget *window, int frameMs) : QObject(window), m_window(window), m_frameMs(frameMs)
{
    m_frame.start();
    m_nextFrame.setSingleShot(true);
    connect(&m_nextFrame, &QTimer::timeout, this, [this] {
        if (m_held)
            requestPaint();
    });
    window->installEventFilter(this);
}

void PaintGate::requestPaint()
{
    // Posted as update() posts it, so that it runs at a turn of the event loop.
    QCoreApplication::postEvent(m_window, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
}

void PaintGate::close()
{
    if (m_closed++ == 0)
        m_run.start();
}

void PaintGate::open()
{
    if (m_closed == 0 || --m_closed > 0)
        return;
    if (!m_held)
        return;
    // Adds that follow each other closely, as in a burst from the ports, are painted once per frame.
    if (m_frame.elapsed() >= m_frameMs)
        requestPaint();
    else if (!m_nextFrame.isActive())
        m_nextFrame.start(int(m_frameMs - m_frame.elapsed()));
}

bool PaintGate::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window || event->type() != QEvent::UpdateRequest)
        return false;
    // A run shorter than a frame is painted once, when it ends, even if the
    // window was last painted long ago; a longer run once per frame.
    const bool running = m_closed > 0;
    const qint64 wait = qMax(m_frameMs - m_frame.elapsed(), running ? m_frameMs - m_run.elapsed() : 0);
    if ((running || m_nextFrame.isActive()) && wait > 0) {
        m_held = true;
        if (!m_nextFrame.isActive())
            m_nextFrame.start(int(wait));
        return true;
    }
    m_held = false;
    m_nextFrame.stop();
    m_frame.restart();
    emit painting();
    return false;
}
