#pragma once
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

class GridModel;

// Which DXCC entities the log holds, and on which bands, for the spot marks.
// The sets are built from the log grid's QSO rows (column 8 entity, column 4
// band) when first asked after a change, so a burst of spots costs one pass
// over a large log and each mark after that a lookup.
class WorkedIndex : public QObject
{
public:
    explicit WorkedIndex(const GridModel *log, QObject *parent = nullptr);

    // An empty entity is never counted as worked.
    bool entityWorked(const QString &dxcc);
    bool entityWorkedOnBand(const QString &dxcc, const QString &band);

private:
    void changed() { m_stale = true; }
    void rebuild();

    QPointer<const GridModel> m_log;
    QSet<QString> m_entities;
    QSet<QString> m_entityBands; // entity, "\n", band
    bool m_stale = true;
};
