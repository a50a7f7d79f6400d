#pragma once
#include <QString>

// The control lines of a serial port, which is all that keying by the serial
// port uses. Each call answers the empty text or the reason it failed.
class SerialLine
{
public:
    enum Line { DTR, RTS };
    virtual ~SerialLine() = default;
    // 9600 baud, 8 data bits, no parity, 1 stop bit.
    virtual QString open(const QString &device) = 0;
    virtual QString setLine(Line line, bool high) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
};
