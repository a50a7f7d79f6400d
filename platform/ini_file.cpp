#include "platform/ini_file.h"
#include "platform/text_file.h"

#include <QFileInfo>
#include <QTimer>

namespace {
constexpr int kLaterMs = 1000;
}

IniFile::IniFile(const QString &path, const QString &section)
    : m_path(path), m_section(section)
{
    if (QFileInfo::exists(path))
        m_readable = readLines(path, m_lines);
    m_onDisk = m_lines;
    findSection();
}

IniFile::~IniFile()
{
    if (m_later.isEmpty())
        return;
    refresh();
    save();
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
    for (auto it = m_later.cbegin(); it != m_later.cend(); ++it)
        apply(it.key(), it.value());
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

bool IniFile::apply(const QString &key, const QString &value)
{
    const QString line = key + '=' + value;
    const int i = findKey(key);
    if (i >= 0) {
        if (m_lines[i] == line)
            return false;
        m_lines[i] = line;
        return true;
    }
    if (m_sectionStart < 0) {
        m_lines.append('[' + m_section + ']');
        m_sectionStart = int(m_lines.size()) - 1;
        m_sectionEnd = int(m_lines.size());
    }
    m_lines.insert(m_sectionEnd, line);
    ++m_sectionEnd;
    return true;
}

bool IniFile::setValue(const QString &key, const QString &value)
{
    // Writing what could not be read would replace every other setting.
    if (!m_readable)
        return false;
    refresh();
    return !apply(key, value) || save();
}

void IniFile::setValueLater(const QString &key, const QString &value)
{
    if (!m_readable || !apply(key, value))
        return;
    m_later.insert(key, value);
    const qint64 since = m_written.isValid() ? m_written.elapsed() : kLaterMs;
    if (since >= kLaterMs) {
        writeLater();
        return;
    }
    if (!m_laterTimer) {
        m_laterTimer = std::make_unique<QTimer>();
        m_laterTimer->setSingleShot(true);
        QObject::connect(m_laterTimer.get(), &QTimer::timeout, [this] { writeLater(); });
    }
    if (!m_laterTimer->isActive())
        m_laterTimer->start(int(kLaterMs - since));
}

void IniFile::onLaterWriteFailed(std::function<void(const QString &)> report)
{
    m_laterFailed = std::move(report);
}

void IniFile::writeLater()
{
    refresh();
    // Changed and changed back within the second: the file already holds it.
    if (m_lines == m_onDisk) {
        m_later.clear();
        return;
    }
    const QStringList keys = m_later.keys();
    if (!save() && m_laterFailed)
        for (const QString &key : keys)
            m_laterFailed(key);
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
    m_written.start();
    if (!writeLines(m_path, m_lines))
        return false;
    m_onDisk = m_lines;
    m_later.clear();
    if (m_laterTimer)
        m_laterTimer->stop();
    return true;
}
