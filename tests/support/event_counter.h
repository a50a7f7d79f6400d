#pragma once
#include <QEvent>
#include <QObject>

// Counts the events of one type that reach the objects it is installed on.
class EventCounter : public QObject
{
public:
    explicit EventCounter(QEvent::Type type) : m_type(type) {}
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        count += e->type() == m_type;
        return false;
    }

private:
    QEvent::Type m_type;
};
