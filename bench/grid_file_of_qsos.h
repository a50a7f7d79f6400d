#pragma once
#include "core/grid/grid_file.h"
#include "platform/grid_model.h"

#include <QByteArray>
#include <QStringList>

// A .grd file of `qsos` plain CW QSOs; `seed` varies the calls between log books.
inline QByteArray gridFileOfQsos(int qsos, int seed = 0)
{
    GridModel g(30, qsos + 2);
    for (int r = 1; r <= qsos; ++r) {
        QStringList row(30);
        row[0] = QString::number(r).rightJustified(5, u'0');
        row[1] = "EA" + QString::number((r + seed) % 10) + "A" + QString::number(r * 7 + seed);
        row[2] = "09:30";
        row[3] = "2024/03/06";
        row[4] = "20M";
        row[5] = "CW";
        row[6] = row[7] = "599";
        row[13] = QString::number(1709717400 + r);
        row[14] = row[15] = row[17] = row[18] = "N";
        g.SetRowCells(r, row);
    }
    g.SetCells(0, qsos + 1, ">>");
    return encodeGridFile(g, QList<int>(30, 64));
}
