#pragma once
#include <QString>

// Reading the ADIF-style field "<NAME:length>value" or "<NAME:length:T>value"
// (T a one-letter data type), and the bare markers such as "<EOR>".
//
// The length must be all digits; the value is clamped to the text that is
// there. A length written by another program may count UTF-8 bytes where this
// program counts characters, or the reverse: when the declared length does not
// end the value where a blank, a line end, "<" or the end of the text follows
// and the other count does, the other count is taken.
struct AdifField
{
    enum Status { Ok, Missing, Bad };
    Status status = Missing;
    QString name;      // as written
    QString type;      // the data-type letter, empty when none
    QString value;
    qsizetype length = -1; // as declared
    bool marker = false; // a tag without a length ("<EOR>", "<EOH>")
    qsizetype begin = -1; // the "<"
    qsizetype end = -1;   // just after the value (after ">" for a marker)
    QString error;        // why a field is Bad, in the program's words

    bool ok() const { return status == Ok; }
};

// The tag whose "<" is at `pos`.
AdifField readAdifFieldAt(const QString &text, qsizetype pos);

// The next tag at or after `from`; Missing when no "<" follows.
AdifField nextAdifField(const QString &text, qsizetype from);

// The first field "<NAME:" anywhere in the text (name matched exactly, as
// given); Missing when the text does not hold it.
AdifField findAdifField(const QString &text, const QString &name);

// Upper case for ASCII letters only, so that lengths never change.
QString asciiUpper(QString text);
