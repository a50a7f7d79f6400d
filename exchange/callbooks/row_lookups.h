#pragma once
#include "core/grid/row_identity.h"
#include "exchange/callbooks/callbook_record.h"

#include <QObject>
#include <functional>

class CallbookSessions;
class GridModel;
class QAction;

// What of the main window the lookups of log rows work with.
struct LookupTargets
{
    GridModel *grid = nullptr;
    QAction *hamQth = nullptr; // "Datos de &HamQTH"
    QAction *qrz = nullptr;    // "Datos de &QRZ.com"
    // A HamQTH locator was written into a row.
    std::function<void(const QString &locator)> locatorWritten;
};

// Writes a reply into the QSO's row by the rule, found again by identity
// (`row` is where it was); nothing when it is gone. The HamQTH locator it
// wrote, else empty.
QString writeCallbookReply(GridModel &grid, const RowIdentity &id, int row, Callbook service, const QByteArray &reply,
                           const FillRule &rule);

// Fills columns 19 to 26 of log rows from the callbooks. Every write-back
// finds its QSO again by identity and writes nothing when it is gone.
class RowLookups : public QObject
{
    Q_OBJECT
public:
    RowLookups(LookupTargets targets, CallbookSessions *sessions, QObject *parent);

    // After a QSO was added or edited: QRZ.com and HamQTH, each only where the cell is empty.
    void automatic(const RowIdentity &id, int row);
    // "Descargar Info HamQTH" and "Descargar Info QRZ.com" of the selected row.
    void hamQthOnly(int row);
    void qrzOnly(int row);

signals:
    // A lookup has written (or dropped) its last reply.
    void finished();

private:
    bool inRange(int row) const;
    void writeBack(const RowIdentity &id, int row, Callbook service, const QByteArray &reply, const FillRule &rule);
    void single(Callbook service, int row);

    LookupTargets m_t;
    CallbookSessions *m_sessions;
};
