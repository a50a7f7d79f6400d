#include "platform/memo.h"

#include <QScopedValueRollback>

TMemo::TMemo(QWidget *parent)
    : QPlainTextEdit(parent)
{
    // Only what is typed into the box changes the lines: the box itself turns
    // a no-break space into a blank and breaks lines at U+2028, U+2029, U+FDD0
    // and U+FDD1, so its text never stands for lines put in with SetLines().
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (m_settingText)
            return;
        const QString text = toPlainText();
        m_lines = text.isEmpty() ? QStringList() : text.split('\n');
    });
}

QStringList TMemo::Lines() const
{
    return m_lines;
}

void TMemo::SetLines(const QStringList &lines)
{
    m_lines = lines;
    const QScopedValueRollback<bool> setting(m_settingText, true);
    setPlainText(lines.join('\n'));
}

int TMemo::LineCount() const
{
    return int(m_lines.size());
}

QString TMemo::Line(int index) const
{
    return m_lines.value(index);
}

void TMemo::SetLine(int index, const QString &text)
{
    if (index < 0 || index >= m_lines.size())
        return;
    QStringList lines = m_lines;
    lines[index] = text;
    SetLines(lines);
}

void TMemo::Clear()
{
    SetLines({});
}
