#pragma once
#include <QByteArray>

class QTextDocument;

// The document as RTF: one paragraph per block with its alignment, one group
// per run of text with its font, size, weight, slant, underline and colours.
// "\", "{" and "}" are escaped, and what is not ASCII is written as \'xx
// (Windows-1252) or \uN?, so any text reads back as itself.
QByteArray writeRtf(const QTextDocument &doc);
