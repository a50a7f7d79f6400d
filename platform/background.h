#pragma once
#include <QObject>
#include <functional>

// Runs work on a worker thread of its own; done runs afterwards on the
// user-interface thread, unless context is gone by then. work must not touch
// windows.
void runInBackground(QObject *context, std::function<void()> work, std::function<void()> done);
