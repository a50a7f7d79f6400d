#pragma once
#include <QString>
#include <optional>

// Cuts the text of one API connection into whole command messages. A message
// ends after the declared value of its "parameters" field (and the blank that
// closes it), or is the bare "<COMMAND:11>DESCONECTAR<EOR>"; when the declared
// length does not land on "<EOR>", the message ends at the first "<EOR>" after
// the value starts. Names are matched in any letter case and the blank after
// the COMMAND field may be missing. Text before a COMMAND field is dropped.
class CommandFramer
{
public:
    void append(const QString &text) { m_buffer += text; }
    // The next whole message; nothing until more text arrives.
    std::optional<QString> next();
    // Characters held for a message that is not whole yet.
    qsizetype pending() const { return m_buffer.size(); }

private:
    QString take(qsizetype end);

    QString m_buffer;
};
