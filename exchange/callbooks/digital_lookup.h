#pragma once
#include "exchange/callbooks/callbook_account.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class CallbookSessions;

// What the callbooks know of a call heard in the digital-mode window; upper
// case, empty where the reply gives nothing (the window keeps its box then).
struct MgmLookupResult
{
    QString name, city, country, locator;
};

// The digital-mode window's lookup of one call: a fresh HamQTH session and,
// when HamQTH has no name for the call, a fresh QRZ.com key; each as its
// option is ticked. Nothing waits on the user-interface thread.
class TDameHamQTHMGM : public QObject
{
    Q_OBJECT
public:
    // Starts the lookup at once; the object frees itself when done. `found` runs on the UI thread
    // only when something was found, `context` is still alive and stop() was not called.
    static TDameHamQTHMGM *start(const QString &call, CallbookSessions *sessions, QObject *context,
                                 std::function<void(const MgmLookupResult &)> found);
    void stop();

private:
    TDameHamQTHMGM(const QString &call, QObject *context, std::function<void(const MgmLookupResult &)> found);
    void hamQthBranch(bool qrzAfter);
    void qrzBranch();
    void finish(const MgmLookupResult *result);

    QString FCallsign;
    CallbookAccount m_account;
    QPointer<QObject> m_context;
    std::function<void(const MgmLookupResult &)> m_found;
    bool m_stopped = false;
};
