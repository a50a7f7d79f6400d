#pragma once
#include <QHash>
#include <QString>

// A command message read field by field by the declared lengths, descending
// into "parameters", so that a field name inside a value is plain text.
// The text is expected upper-cased already.
struct CommandMessage
{
    QString command;               // value of COMMAND; empty when there is none
    QHash<QString, QString> fields; // the fields inside "parameters", the first of each name, cleaned as received values
    bool hasEor = false;
    QString error;                 // the text cannot be read: why
};

CommandMessage readCommandMessage(const QString &text);

// Empty when the message can be carried out on a grid of rowCount rows,
// otherwise why not, in the words the status bar shows.
QString checkCommandMessage(const CommandMessage &m, int rowCount);

// "yyyy/mm/dd" and "hh:nn" from the checked ADIF QSO_DATE and TIME_ON.
QString adifDateToLog(const QString &adif);
QString adifTimeToLog(const QString &adif);
// FREQ as received: commas removed, at most 9 characters.
QString receivedFrequency(const QString &freq);
