#pragma once
#include <QString>
#include <functional>

class StagedFiles;

// Puts staged log-book files in place in "logs". The open log book's pending
// saves end first; when its files were among them it is opened again from
// disk by reopen (given its parameters file), so no later save writes the old
// rows over them, and a master's slaves are sent away. False (with the
// reason) when nothing was changed.
bool putLogFilesInPlace(StagedFiles &files, const std::function<void(const QString &parameters)> &reopen,
                        QString *error);
