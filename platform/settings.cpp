/*
 * Keeps one process-wide record of the open settings file and its write-failure callback.
 * openSettings replaces both and re-arms the single failure message, and closeSettings clears
 * them. While nothing is open, reads answer empty and writes are dropped.
 */
#include "platform/settings.h"

#include "platform/dialogs.h"
#include "platform/ini_file.h"

#include <memory>

namespace {
struct Settings
{
    std::unique_ptr<IniFile> file;
    std::function<void(const QString &)> writeFailed;
    bool failureShown = false; // one message per opening, not one per key
};

Settings &settings()
{
    static Settings s;
    return s;
}
} // namespace

void openSettings(const QString &path, std::function<void(const QString &key)> writeFailed)
{
    Settings &s = settings();
    s.file = std::make_unique<IniFile>(path);
    s.writeFailed = std::move(writeFailed);
    s.failureShown = false;
    // Looks the callback up at call time, so once closeSettings has cleared it a late report
    // reaches no one.
    s.file->onLaterWriteFailed([](const QString &key) {
        if (settings().writeFailed)
            settings().writeFailed(key);
    });
}

void closeSettings()
{
    Settings &s = settings();
    s.file.reset();
    s.writeFailed = nullptr;
    s.failureShown = false;
}

QString readSetting(const QString &key)
{
    Settings &s = settings();
    // An unreadable file shows the same message as a missing one, since both answer empty.
    if (!s.file || !s.file->readable()) {
        if (!s.failureShown) {
            s.failureShown = true;
            Dialogs::showMessage("No se ha podido acceder al registro. Cierre y vuelva a abrir el programa...");
        }
        return QString();
    }
    return s.file->value(key);
}

void writeSetting(const QString &key, const QString &value)
{
    Settings &s = settings();
    // Only an immediate write reports its key here; delayed writes report through the file's
    // callback set on opening.
    if (s.file && !s.file->setValue(key, value) && s.writeFailed)
        s.writeFailed(key);
}

void writeSettingLater(const QString &key, const QString &value)
{
    if (settings().file)
        settings().file->setValueLater(key, value);
}
