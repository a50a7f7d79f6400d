#pragma once
#include <QString>
#include <QStringList>

// The settings file: "key=value" lines under "[section 1]", no escaping, keys
// matched without regard to case. Every change is written through at once,
// atomically; a write that changes nothing touches nothing.
class IniFile
{
public:
    explicit IniFile(const QString &path, const QString &section = QStringLiteral("section 1"));

    QString path() const { return m_path; }
    // False when the file exists but could not be read.
    bool readable() const { return m_readable; }
    bool contains(const QString &key) const;
    QString value(const QString &key) const;
    // False when the file could not be written (the value is kept in memory
    // anyway), or could not be read (nothing is written, so the file survives).
    bool setValue(const QString &key, const QString &value);
    // Drops the key's line, every other line stays as it was. False when the
    // file could not be read or written.
    bool remove(const QString &key);

private:
    int findKey(const QString &key) const;
    void findSection();
    // Another writer (the move of a password into the keyring) may have changed
    // the file since it was read: a change then goes onto what the file holds now.
    void refresh();
    bool save();

    QString m_path;
    QString m_section;
    QStringList m_lines;
    QStringList m_onDisk; // the file as last read or written
    int m_sectionStart = -1; // line of the section header, -1 when absent
    int m_sectionEnd = 0;    // first line after the section
    bool m_readable = true;
};
