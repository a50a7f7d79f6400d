#pragma once
#include <QByteArray>
#include <QString>

class QTextDocument;

// Reads rich text (RTF) into doc, replacing what it held: groups, font and
// colour tables, sizes, bold, italic, underline, colours, paragraphs and their
// alignment, tabs, \'xx in the file's code page and \uN. Unknown control
// words and destinations are skipped. A file that does not start with "{\rtf"
// is plain Windows-1252 text, as a rich edit loads it. False, with the reason,
// for a malformed file; doc is then left empty.
bool readRtf(const QByteArray &bytes, QTextDocument *doc, QString *error = nullptr);
