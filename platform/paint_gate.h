#pragma once
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class QWidget;

// Holds back the painting of one window while a run of work processes pending
// messages again and again: what changed meanwhile is painted when the run
// ends, and runs that follow each other closely (or one long run) paint at
// most once per frame time.
class PaintGate : public QObject
{
    Q_OBJECT
public:
    explicit PaintGate(QWidget *window, int frameMs = 40);
    void close();
    void open();
    // True while paints are being held back to one per frame, as in a burst of runs.
    bool paintedWithinFrame() const { return m_frame.elapsed() < m_frameMs; }

signals:
    // A held or due paint of the window is about to run.
    void painting();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void requestPaint();

    QWidget *m_window;
    int m_frameMs;
    int m_closed = 0;
    bool m_held = false;
    QElapsedTimer m_frame; // since the last paint
    QElapsedTimer m_run;   // since the run began
    QTimer m_nextFrame; // the held paint, once the frame time has passed
};
