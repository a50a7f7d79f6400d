#pragma once
#include <QByteArray>
#include <QString>

// A datagram's text: valid UTF-8 holding non-ASCII characters is UTF-8 (what
// the digital-mode programs send); anything else is Windows-1252.
QString decodeDatagram(const QByteArray &bytes);
