#pragma once
#include <QLatin1StringView>
#include <QString>
#include <QStringView>
#include <QVarLengthArray>

// Reading the ADIF-style field "<NAME:length>value" or "<NAME:length:T>value"
// (T a one-letter data type), and the bare markers such as "<EOR>".
//
// The length must be all digits; the value is clamped to the text that is
// there. Writers disagree on whether a length counts characters or bytes: when
// the declared length does not end the value where a blank, a line end, "<" or
// the end of the text follows and the other count does, the other count is
// taken; so it is when the declared count only adds the blanks before the next
// tag, or the tag.
//
// A value is text whatever it holds ("<", ">", ":", whole tags), so fields are
// found by reading them one after another. A length that stops a value inside
// a tag, or inside the value of a tag the value holds, is wrong: the field is
// Bad.

// How the text's characters were stored, which decides what the other count is.
enum class AdifEncoding {
    Unknown,     // received text: UTF-8 bytes, or UTF-8 bytes read one per character
    Windows1252, // one byte per character: no other count
    Utf8,
    Utf16,
};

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
AdifField readAdifFieldAt(QStringView text, qsizetype pos, AdifEncoding encoding = AdifEncoding::Unknown);

// The next tag at or after `from`; Missing when no "<" follows.
AdifField nextAdifField(QStringView text, qsizetype from, AdifEncoding encoding = AdifEncoding::Unknown);

// The first field of the name read field after field from the start (ASCII
// letter case ignored); Missing when the text does not hold it.
AdifField findAdifField(QStringView text, QLatin1StringView name, AdifEncoding encoding = AdifEncoding::Unknown);

// Where the first marker "<NAME>" read field after field from `from` begins;
// -1 when none follows.
qsizetype findAdifMarker(QStringView text, qsizetype from, QLatin1StringView name, AdifEncoding encoding);

// The fields of one record as findAdifField finds them, read in one pass with
// the values left in the record's text: for records read field after field.
class AdifRecord
{
public:
    // Every field of the text.
    AdifRecord(QStringView text, AdifEncoding encoding);
    // The fields from `from` up to the record's "<EOR>".
    static AdifRecord at(QStringView text, qsizetype from, AdifEncoding encoding);

    struct Value
    {
        AdifField::Status status = AdifField::Missing;
        QStringView value;
    };
    Value field(QLatin1StringView name) const;
    // Where the record's "<EOR>" begins; -1 when the text ends first.
    qsizetype end() const { return m_end; }

private:
    AdifRecord(QStringView text, qsizetype from, AdifEncoding encoding, bool toEor);

    struct Tag
    {
        QStringView name;
        Value value;
    };
    QVarLengthArray<Tag, 32> m_tags;
    qsizetype m_end = -1;
};

// Upper case for ASCII letters only, so that lengths never change.
QString asciiUpper(QString text);
