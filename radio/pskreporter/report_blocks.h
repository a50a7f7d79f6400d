// The two text blocks a report is made of: key/value pairs, every key and value
// followed by a NUL, the block ended by one more NUL.
#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

QString InfoRemotaPSKReporter(const QString &call, const QString &mode, const QString &freq, const QString &grid);
QString InfoLocalPSKReporter(const QString &call, const QString &grid, const QString &programId,
                             const QString &version, const QString &antenna);

// The pairs of a block, in order; nothing when the block is not made of
// complete pairs ended by the extra NUL.
std::optional<QList<QPair<QString, QString>>> readReportBlock(const QString &block);
