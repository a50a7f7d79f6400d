#pragma once
#include "core/grid/row_identity.h"

#include <QList>
#include <QObject>
#include <functional>

class CallbookSessions;
class GridModel;

// "Descarga Masiva de DB": both sessions renewed, then every QSO of the log
// asked of each connected callbook in turn, without retry; the log is not saved.
// The QSOs are those of the log when it starts, each found again by identity
// when its replies are written.
class BulkLookup : public QObject
{
    Q_OBJECT
public:
    // locatorWritten: a HamQTH locator was written into a row.
    BulkLookup(GridModel *grid, CallbookSessions *sessions, std::function<void(const QString &)> locatorWritten,
               QObject *parent);

    // How many QSOs it goes through.
    int count() const { return int(m_rows.size()); }
    void start();

signals:
    // The QSOs done so far, 1 to count().
    void progress(int done);
    void finished();

private:
    void next();
    void writeRow(const QByteArray &qrzReply, const QByteArray &hamQthReply);

    GridModel *m_grid;
    CallbookSessions *m_sessions;
    std::function<void(const QString &)> m_locatorWritten;
    QList<RowIdentity> m_rows;
    int m_done = 0;
};
