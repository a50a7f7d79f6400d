#include "platform/ini_file.h"
#include "platform/text_file.h"

#include <QFileInfo>

IniFile::IniFile(const QString &path, const QString &section)
    : m_path(path), m_section(section)
{
    if (QFileInfo::exists(path))
        m_readable = readLines(path, m_lines);
    m_onDisk = m_lines;
    findSection();
}

void IniFile::findSection()
{
    m_sectionStart = -1;
    for (int i = 0; i < m_lines.size(); ++i) {
        const QString t = m_lines[i].trimmed();
        if (!t.startsWith('['))
            continue;
        if (m_sectionStart >= 0) {
            m_sectionEnd = i;
            return;
        }
        if (t.mid(1, t.size() - 2).compare(m_section, Qt::CaseInsensitive) == 0 && t.endsWith(']'))
            m_sectionStart = i;
    }
    m_sectionEnd = int(m_lines.size());
}

void IniFile::refresh()
{
    QStringList now;
    if (!m_readable || !QFileInfo::exists(m_path) || !readLines(m_path, now) || now == m_onDisk)
        return;
    m_lines = now;
    m_onDisk = now;
    findSection();
}

int IniFile::findKey(const QString &key) const
{
    if (m_sectionStart < 0)
        return -1;
    for (int i = m_sectionStart + 1; i < m_sectionEnd; ++i) {
        const QString &l = m_lines[i];
        const qsizetype eq = l.indexOf('=');
        if (eq > 0 && QStringView(l).left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool IniFile::contains(const QString &key) const
{
    return findKey(key) >= 0;
}

QString IniFile::value(const QString &key) const
{
    const int i = findKey(key);
    if (i < 0)
        return QString();
    const QString &l = m_lines[i];
    return l.mid(l.indexOf('=') + 1);
}

bool IniFile::setValue(const QString &key, const QString &value)
{
    // Writing what could not be read would replace every other setting.
    if (!m_readable)
        return false;
    refresh();
    const QString line = key + '=' + value;
    const int i = findKey(key);
    if (i >= 0) {
        if (m_lines[i] == line)
            return true;
        m_lines[i] = line;
    } else {
        if (m_sectionStart < 0) {
            m_lines.append('[' + m_section + ']');
            m_sectionStart = int(m_lines.size()) - 1;
            m_sectionEnd = int(m_lines.size());
        }
        m_lines.insert(m_sectionEnd, line);
        ++m_sectionEnd;
    }
    return save();
}

bool IniFile::remove(const QString &key)
{
    if (!m_readable)
        return false;
    refresh();
    const int i = findKey(key);
    if (i < 0)
        return true;
    m_lines.removeAt(i);
    --m_sectionEnd;
    return save();
}

bool IniFile::save()
{
    if (!writeLines(m_path, m_lines))
        return false;
    m_onDisk = m_lines;
    return true;
}
