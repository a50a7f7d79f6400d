#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

// Splits what a cluster node sends into lines: CR LF, LF or CR end a line,
// also when a read ends between CR and LF. Text is Windows-1252.
class NodeLines
{
public:
    // The lines completed by these bytes, without their ends.
    QStringList feed(const QByteArray &bytes);
    // The line still being received (a prompt has no line end).
    QString unfinished() const;
    void clear();

    // An unfinished line longer than this is dropped, not kept growing.
    static constexpr qsizetype kLongestLine = 4096;

private:
    QByteArray m_line;
    bool m_afterCr = false;
    bool m_dropping = false;
};
