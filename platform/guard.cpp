#include "platform/guard.h"

#include "platform/dialog_owner.h"
#include "platform/dialogs.h"
#include "platform/screen_fit.h"

#include <QDebug>
#include <QMetaObject>
#include <atomic>
#include <new>

namespace {

std::atomic<bool> g_outOfMemoryPending{false};

bool isOutOfMemory(const std::exception_ptr &e)
{
    if (!e)
        return false;
    try {
        std::rethrow_exception(e);
    } catch (const std::bad_alloc &) {
        return true;
    } catch (...) {
        return false;
    }
}

// Running out of memory is no refusal of the handler's own: the user is told
// that the operation stopped, once for a run of failures, on the
// user-interface thread whatever thread failed.
void reportOutOfMemory() noexcept
{
    if (!qApp || g_outOfMemoryPending.exchange(true))
        return;
    try {
        QMetaObject::invokeMethod(
            qApp,
            [] {
                g_outOfMemoryPending = false;
                Dialogs::error(QString::fromUtf8("No hay memoria suficiente: la operación no se ha completado."));
            },
            Qt::QueuedConnection);
    } catch (...) {
        g_outOfMemoryPending = false;
    }
}

} // namespace

void dropException(const char *where) noexcept
{
    qDebug("handler stopped: %s", where);
    // Called from the handler's catch, so the exception is still at hand.
    if (isOutOfMemory(std::current_exception()))
        reportOutOfMemory();
}

KjzApplication::KjzApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

bool KjzApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        const AskingWindowScope asking(receiver, event);
        const bool handled = QApplication::notify(receiver, event);
        // After the window placed itself, and again once it is framed.
        fitShownWindow(receiver, event);
        return handled;
    } catch (const std::exception &e) {
        dropException(e.what());
    } catch (...) {
        dropException("unknown exception");
    }
    return false;
}
