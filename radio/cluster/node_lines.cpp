/*
 * Splits a byte stream into lines across reads. The partial line, whether the last byte was CR,
 * and whether an overlong line is being skipped all carry over from one feed call to the next;
 * clear resets all three.
 */
#include "radio/cluster/node_lines.h"

#include "platform/text_decode.h"

QStringList NodeLines::feed(const QByteArray &bytes)
{
    QStringList lines;
    for (const char c : bytes) {
        // An LF right after a CR ends no line, because the CR already closed it, even when the CR
        // came at the end of the previous read.
        if (c == '\n' && m_afterCr) {
            m_afterCr = false;
            continue;
        }
        m_afterCr = c == '\r';
        if (c == '\r' || c == '\n') {
            if (!m_dropping)
                lines << decodeCp1252(m_line);
            m_line.clear();
            m_dropping = false;
            continue;
        }
        if (m_dropping)
            continue;
        m_line.append(c);
        // Past kLongestLine bytes the text is thrown away and the rest skipped up to its line end,
        // which then yields no line at all.
        if (m_line.size() > kLongestLine) {
            m_line.clear();
            m_dropping = true;
        }
    }
    return lines;
}

QString NodeLines::unfinished() const
{
    return decodeCp1252(m_line);
}

void NodeLines::clear()
{
    m_line.clear();
    m_afterCr = false;
    m_dropping = false;
}
