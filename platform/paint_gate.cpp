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
    // A run shorter than a frame paints once, after it.
    if (m_closed++ == 0)
        m_frame.restart();
}

void PaintGate::open()
{
    if (m_closed == 0 || --m_closed > 0)
        return;
    m_nextFrame.stop();
    if (m_held)
        requestPaint();
}

bool PaintGate::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window || event->type() != QEvent::UpdateRequest)
        return false;
    if (m_closed > 0 && m_frame.elapsed() < m_frameMs) {
        m_held = true;
        if (!m_nextFrame.isActive())
            m_nextFrame.start(int(m_frameMs - m_frame.elapsed()));
        return true;
    }
    m_held = false;
    m_nextFrame.stop();
    m_frame.restart();
    return false;
}
