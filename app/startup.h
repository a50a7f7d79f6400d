#pragma once
#include <QString>
#include <functional>

// Creates every window once, in the program's order, behind the splash window,
// with Qt's own texts in Spanish.
// onPhase hears each phase text as the splash shows it.
void createWindows(const std::function<void(const QString &phase)> &onPhase = {});
// Frees the windows in reverse order, then the settings.
void destroyWindows();
