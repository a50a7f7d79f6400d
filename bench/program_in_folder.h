#pragma once
// The whole program started in a folder of its own, every question answered Yes.
#include "app/startup.h"
#include "platform/dialogs.h"
#include "platform/paths.h"

#include <QByteArray>
#include <QTemporaryDir>

inline void startProgramIn(const QTemporaryDir &home)
{
    qputenv("KJZ_HOME", home.path().toUtf8());
    Dialogs::setResponder([](const Dialogs::Request &) { return Dialogs::Reply{Dialogs::Yes, {}}; });
    installShippedFiles();
    createWindows();
}
