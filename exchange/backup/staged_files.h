#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

// Files that replace their targets all together or not at all: each is first
// written whole to a temporary file beside its target (stage, on any thread);
// commit then puts them all in place, putting back what it had replaced when
// one cannot be. Before the first target is touched, a hidden journal beside
// it lists the files, so that a program killed half way is brought to the new
// set by finishInterrupted at the next start. A staged file keeps the
// permissions of the file it replaces (the folder's default for a new one). A
// target that is a symbolic link stays one: the file it names is replaced.
// Temporary files left over are removed when the object ends.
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

    // Called after each rename of a commit with the number done: tests stop the process there.
    void setRenameHook(std::function<void(int renames)> hook) { m_renameHook = std::move(hook); }

    // Finishes (or, where it was being undone, rolls back) every commit in
    // folder that a killed program left half done, and removes the staged
    // files no commit took and the temporary files of killed saves (also
    // beside the files that folder's links name). Runs at start, before any
    // file there is opened.
    static void finishInterrupted(const QString &folder);

private:
    struct File
    {
        QString target; // as given
        QString file;   // what is replaced: the file a link names
        QString temporary;
    };
    QList<File> m_files;
    std::function<void(int)> m_renameHook;
};
