#pragma once
#include <QString>
#include <QStringList>

class GridModel;

struct CoincidenciasParciales
{
    QStringList indicativos; // logged calls beginning with the typed text, once per QSO
    bool dupe = false;       // one of them on this band and mode
};

// The typed call without blanks against column 1 of every row (exact,
// case-sensitive start); fewer than 2 characters match nothing.
CoincidenciasParciales coincidenciasParciales(const GridModel &grid, const QString &indi, const QString &banda,
                                              const QString &modo);
