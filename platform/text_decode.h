#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

// Text of a file as the program reads it: a UTF-8 or UTF-16 byte-order mark
// selects that encoding, anything else is Windows-1252. An unpaired UTF-16
// surrogate reads as "?".
QString decodeText(const QByteArray &bytes);

// True when the bytes start with a UTF-8 or UTF-16 byte-order mark.
bool hasByteOrderMark(const QByteArray &bytes);

// Windows-1252 without looking for a byte-order mark.
QString decodeCp1252(const QByteArray &bytes);
// The same into `to`, one character per byte; the answer is the end of what was written.
QChar *decodeCp1252(QByteArrayView bytes, QChar *to);

// Characters Windows-1252 cannot hold become "?".
QByteArray encodeCp1252(QStringView text);
// The same, appended to out.
void appendCp1252(QByteArray &out, QStringView text);

// Lines ended by CR LF, LF or CR; a line end at the very end adds no empty line,
// and an empty text has no lines.
QStringList splitLines(const QString &text);
