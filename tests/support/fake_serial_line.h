#pragma once
#include "radio/rig/serial_line.h"

#include <QStringList>
#include <memory>

// What a fake serial port was asked, in order ("open /dev/ttyS0", "DTR 1",
// "RTS 0", "close"), and which calls it refuses.
struct FakeSerialLog
{
    QStringList calls;
    bool refuseOpen = false;
    bool refuseRaise = false; // a line set high
    bool refuseDrop = false;  // a raised line set low
};

class FakeSerialLine : public SerialLine
{
public:
    explicit FakeSerialLine(std::shared_ptr<FakeSerialLog> log) : m_log(std::move(log)) {}

    QString open(const QString &device) override
    {
        m_log->calls << "open " + device;
        if (m_log->refuseOpen)
            return "No such file or directory";
        m_open = true;
        return {};
    }
    QString setLine(Line line, bool high) override
    {
        m_log->calls << QString(line == DTR ? "DTR " : "RTS ") + (high ? "1" : "0");
        if ((high && m_log->refuseRaise) || (!high && m_high[line] && m_log->refuseDrop))
            return "Input/output error";
        m_high[line] = high;
        return {};
    }
    void close() override
    {
        if (m_open)
            m_log->calls << "close";
        m_open = false;
    }
    bool isOpen() const override { return m_open; }

private:
    std::shared_ptr<FakeSerialLog> m_log;
    bool m_open = false;
    bool m_high[2] = {false, false};
};
