#pragma once
#include <QString>
#include <functional>

// The program's settings (config.ini), open from the main window's creation
// until every window is gone. Reads made while they are not open, or when the
// file cannot be read, answer empty and tell the user once per opening.

// Opens the settings file; writeFailed hears the key of every value that could not be written.
void openSettings(const QString &path, std::function<void(const QString &key)> writeFailed);
void closeSettings();
QString readSetting(const QString &key);
void writeSetting(const QString &key, const QString &value);
// A setting only the next start reads that changes often (LastFreq): written
// when it changes, at most once a second, and when the settings are closed.
void writeSettingLater(const QString &key, const QString &value);
