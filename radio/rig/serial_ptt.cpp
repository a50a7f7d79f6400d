#include "radio/rig/serial_ptt.h"

SerialPtt::SerialPtt(std::unique_ptr<SerialLine> line)
    : m_port(std::move(line))
{
}

SerialPtt::~SerialPtt()
{
    close();
}

QString SerialPtt::key(const QString &device, SerialLine::Line line)
{
    close();
    m_device = device;
    m_line = line;
    QString error = m_port->open(device);
    if (!error.isEmpty())
        return error;
    const SerialLine::Line other = line == SerialLine::DTR ? SerialLine::RTS : SerialLine::DTR;
    error = m_port->setLine(other, false);
    if (error.isEmpty())
        error = m_port->setLine(line, true);
    if (!error.isEmpty()) {
        m_port->setLine(line, false);
        m_port->close();
        return error;
    }
    m_keyed = true;
    return QString();
}

QString SerialPtt::unkey()
{
    QString error;
    if (m_port->isOpen())
        error = m_port->setLine(m_line, false);
    m_port->close();
    m_keyed = false;
    return error;
}

void SerialPtt::close()
{
    if (m_keyed)
        unkey();
    else
        m_port->close();
}
