#include "exchange/ports/command_framing.h"

#include "exchange/fields/adif_field_reader.h"

namespace {
const QString kEor = QStringLiteral("<EOR>");

bool startsWithAt(const QString &text, qsizetype pos, const QString &what)
{
    return QStringView(text).mid(pos).startsWith(what, Qt::CaseInsensitive);
}
} // namespace

QString CommandFramer::take(qsizetype end)
{
    QString message = m_buffer.left(end);
    // The blank that closes the parameters field belongs to its message.
    if (end < m_buffer.size() && m_buffer[end] == u' ')
        ++end;
    m_buffer.remove(0, end);
    return message;
}

std::optional<QString> CommandFramer::next()
{
    for (;;) {
        const qsizetype start = m_buffer.indexOf(QStringLiteral("<COMMAND:"), 0, Qt::CaseInsensitive);
        if (start < 0)
            return std::nullopt;
        m_buffer.remove(0, start);
        const AdifField command = readAdifFieldAt(m_buffer, 0);
        if (m_buffer.indexOf(u'>') < 0)
            return std::nullopt;
        if (!command.ok() || command.marker) {
            m_buffer.remove(0, 1); // not a command: look for the next one
            continue;
        }
        if (command.end - command.value.size() + command.length > m_buffer.size())
            return std::nullopt;
        qsizetype pos = command.end;
        while (pos < m_buffer.size() && m_buffer[pos] == u' ')
            ++pos;
        if (pos + 5 > m_buffer.size())
            return std::nullopt;
        if (startsWithAt(m_buffer, pos, kEor))
            return take(pos + kEor.size());
        if (startsWithAt(m_buffer, pos, QStringLiteral("<PARAMETERS:"))) {
            const AdifField parameters = readAdifFieldAt(m_buffer, pos);
            if (parameters.status == AdifField::Bad && m_buffer.indexOf(u'>', pos) < 0)
                return std::nullopt;
            if (parameters.ok()) {
                const qsizetype valueStart = parameters.end - parameters.value.size();
                const qsizetype declaredEnd = valueStart + parameters.length;
                if (declaredEnd > m_buffer.size())
                    return std::nullopt;
                if (declaredEnd - valueStart >= kEor.size() && startsWithAt(m_buffer, declaredEnd - kEor.size(), kEor))
                    return take(declaredEnd);
            }
            pos = parameters.ok() ? parameters.end - parameters.value.size() : pos;
        }
        const qsizetype eor = m_buffer.indexOf(kEor, pos, Qt::CaseInsensitive);
        if (eor < 0)
            return std::nullopt;
        return take(eor + kEor.size());
    }
}
