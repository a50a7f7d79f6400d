#pragma once
#include <QString>

class StagedFiles;

// Puts staged log-book files in place in "logs". The open log book's pending
// saves end first; when its files were among them it is opened again from
// disk, so no later save writes the old rows over them, and a master's
// slaves are sent away. False (with the reason) when nothing was changed.
bool putLogFilesInPlace(StagedFiles &files, QString *error);
