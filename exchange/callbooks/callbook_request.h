#pragma once
#include "exchange/callbooks/callbook_record.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>

class CallbookSessions;

// The lookup address of a call with a session key; every value percent-encoded.
QString callbookLookupUrl(Callbook service, const QString &key, const QString &call);

// Looks a call up with the service's current key; the reply, empty on any failure,
// arrives on the user-interface thread. With retry, a session error makes one
// fresh login and, when that gives a key, one repeated request.
void lookUpCall(Callbook service, const QString &call, CallbookSessions *sessions, bool retry, QObject *context,
                std::function<void(const QByteArray &reply)> done);
