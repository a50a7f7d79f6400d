#include "platform/pending_messages.h"

#include <QCoreApplication>
#include <QEventLoop>

void processPendingMessages()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
