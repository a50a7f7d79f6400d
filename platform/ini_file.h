#pragma once
#include <QElapsedTimer>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QTimer;

// The settings file: "key=value" lines under "[section 1]", no escaping, keys
// matched without regard to case. Every change is written through at once,
// atomically; a write that changes nothing touches nothing. Settings that only
// the next start reads may be written later instead (setValueLater).
class IniFile
{
public:
    explicit IniFile(const QString &path, const QString &section = QStringLiteral("section 1"));
    // Writes what setValueLater still holds.
    ~IniFile();
    IniFile(const IniFile &) = delete;
    IniFile &operator=(const IniFile &) = delete;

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
    // For a setting only the next start reads, changed often (the frequency
    // box): the value counts at once and reaches the file at most once a
    // second, with any change written through, and when the object goes.
    // User-interface thread only.
    void setValueLater(const QString &key, const QString &value);
    // Runs when a write of such a value failed; the value is written again with the next one.
    void onLaterWriteFailed(std::function<void(const QString &key)> report);

private:
    int findKey(const QString &key) const;
    void findSection();
    // Puts the line into memory; false when it already read so.
    bool apply(const QString &key, const QString &value);
    void writeLater();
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
    QHash<QString, QString> m_later; // values set later, not in the file yet
    QElapsedTimer m_written;         // since the last write
    std::unique_ptr<QTimer> m_laterTimer;
    std::function<void(const QString &)> m_laterFailed;
};
