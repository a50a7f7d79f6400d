#include "platform/guard.h"
#include "platform/worker.h"
#include "support/dialog_script.h"
#include "support/qt_printers.h"

#include <QCoreApplication>
#include <QAction>
#include <gtest/gtest.h>
#include <new>
#include <stdexcept>

namespace {

class Throwing : public Worker
{
protected:
    void Execute() override { throw std::bad_alloc(); }
};

const QString kOutOfMemory = QString::fromUtf8("No hay memoria suficiente: la operación no se ha completado.");

TEST(Guard, RunningOutOfMemoryIsReportedOnceOtherFailuresAreDropped)
{
    DialogScript dialogs;
    guarded([] { throw std::runtime_error("refused"); })();
    guarded([] { throw 42; })();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs.texts(), QStringList());

    // A handler of a signal, twice before the message is shown: one message.
    QAction action;
    onEvent(&action, &QAction::triggered, &action, [] { throw std::bad_alloc(); });
    action.trigger();
    guarded([] { throw std::bad_alloc(); })();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs.texts(), QStringList{kOutOfMemory});

    // A worker thread's failure is told on the user-interface thread.
    dialogs.clear();
    (new Throwing)->Start();
    Worker::waitForAll();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs.texts(), QStringList{kOutOfMemory});
}

} // namespace
