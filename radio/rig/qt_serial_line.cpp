#include "radio/rig/qt_serial_line.h"

QString QtSerialLine::open(const QString &device)
{
    if (m_port.isOpen())
        m_port.close();
    m_port.setPortName(device);
    m_port.setBaudRate(QSerialPort::Baud9600);
    m_port.setDataBits(QSerialPort::Data8);
    m_port.setParity(QSerialPort::NoParity);
    m_port.setStopBits(QSerialPort::OneStop);
    m_port.setFlowControl(QSerialPort::NoFlowControl);
    if (!m_port.open(QIODevice::ReadWrite))
        return m_port.errorString();
    return QString();
}

QString QtSerialLine::setLine(Line line, bool high)
{
    const bool ok = line == DTR ? m_port.setDataTerminalReady(high) : m_port.setRequestToSend(high);
    if (!ok)
        return m_port.errorString();
    return QString();
}

void QtSerialLine::close()
{
    if (m_port.isOpen())
        m_port.close();
}

bool QtSerialLine::isOpen() const
{
    return m_port.isOpen();
}
