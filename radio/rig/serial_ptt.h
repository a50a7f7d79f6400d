#pragma once
#include "radio/rig/serial_line.h"

#include <QString>
#include <memory>

// Keying by one control line of a serial port.
class SerialPtt
{
public:
    explicit SerialPtt(std::unique_ptr<SerialLine> line);
    // Drops a line it raised before the port closes.
    ~SerialPtt();

    // Opens the device, sets the other line low and raises the chosen one.
    // On failure the port is closed again and the reason is answered.
    QString key(const QString &device, SerialLine::Line line);
    // Drops the raised line, then closes the port; on failure the port is
    // closed anyway and the reason is answered.
    QString unkey();
    // Closes the port (its line dropped first when raised).
    void close();
    bool keyed() const { return m_keyed; }
    QString device() const { return m_device; }

private:
    std::unique_ptr<SerialLine> m_port;
    SerialLine::Line m_line = SerialLine::DTR;
    QString m_device;
    bool m_keyed = false;
};
