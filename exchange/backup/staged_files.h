#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

// Files that replace their targets all together or not at all: each is first
// written whole to a temporary file beside its target (stage, on any thread);
// commit then puts them all in place, putting back what it had replaced when
// one cannot be. Temporary files left over are removed when the object ends.
class StagedFiles
{
public:
    StagedFiles() = default;
    ~StagedFiles();
    StagedFiles(const StagedFiles &) = delete;
    StagedFiles &operator=(const StagedFiles &) = delete;

    bool stage(const QString &target, const QByteArray &bytes, QString *error);
    bool commit(QString *error);
    QStringList targets() const;

private:
    struct File
    {
        QString target;
        QString temporary;
    };
    QList<File> m_files;
};
