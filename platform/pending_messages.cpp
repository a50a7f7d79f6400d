#include "platform/pending_messages.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QScopedValueRollback>

namespace {
int g_depth = 0;
}

void processPendingMessages()
{
    const QScopedValueRollback<int> inside(g_depth, g_depth + 1);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool processingPendingMessages()
{
    return g_depth > 0;
}
