#pragma once
#include <QString>
#include <QStringList>

class GridModel;
class LogBook;

struct CoincidenciasParciales
{
    QStringList indicativos; // logged calls beginning with the typed text, once per QSO
    bool dupe = false;       // one of them on this band and mode
};

// The typed call without blanks against column 1 of every row (exact,
// case-sensitive start); fewer than 2 characters match nothing. The log
// book's index of calls, when given, spares the scan when nothing matches and
// ends it at the last match.
CoincidenciasParciales coincidenciasParciales(const GridModel &grid, const QString &indi, const QString &banda,
                                              const QString &modo, LogBook *libro = nullptr);
