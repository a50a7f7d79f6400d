#pragma once
#include "radio/rig/serial_line.h"

#include <QSerialPort>

class QtSerialLine : public SerialLine
{
public:
    QString open(const QString &device) override;
    QString setLine(Line line, bool high) override;
    void close() override;
    bool isOpen() const override;

private:
    QSerialPort m_port;
};
