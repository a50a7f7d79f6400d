#include "core/geo/cb_divisions.h"
#include "core/geo/prefix_table.h"
#include "exchange/import/import_commit.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

const PrefixTable &prefijos()
{
    static const PrefixTable t = PrefixTable::fromLines({
        "Spain:14:37:EU:40.37:4.88:-1.0:281:EA;",
        "France:14:27:EU:46.00:-2.00:-1.0:227:F;",
        "Italy:15:28:EU:42.00:-12.00:-1.0:248:I;",
    });
    return t;
}

const DivisionTable &divisiones()
{
    static const DivisionTable t = DivisionTable::fromLines({"30,Spain,EU,IN80"});
    return t;
}

// The cells of a grid: header row, the rows given, and the last row.
GridModel::Snapshot grid(int cols, const QList<QStringList> &filas, const QString &ultima = QString())
{
    GridModel g(cols, int(filas.size()) + 2);
    for (int r = 0; r < filas.size(); ++r)
        g.SetRowCells(r + 1, filas[r]);
    g.SetCells(0, int(filas.size()) + 1, ultima);
    return g.TakeSnapshot();
}

QStringList fila(const GridModel &g, int r)
{
    return g.Rows(r);
}

OpcionesImportacion opciones(FormatoImportacion f, bool sinDuplicados)
{
    OpcionesImportacion o;
    o.formato = f;
    o.sinDuplicados = sinDuplicados;
    o.prefijos = &prefijos();
    o.divisiones = &divisiones();
    o.ahora = QDateTime(QDate(2026, 12, 12), QTime(20, 30));
    return o;
}

QStringList adif(const QString &marca, const QString &call, const QString &fecha, const QString &banda,
                 const QString &modo = "SSB", const QString &hora = "10:07")
{
    QStringList c(22);
    c[0] = marca;
    c[1] = call;
    c[2] = fecha;
    c[3] = hora;
    c[4] = banda;
    c[5] = modo;
    return c;
}

TEST(ImportCommit, AdifColumnsSerialsEntityAndUnixTime)
{
    const GridModel::Snapshot log = grid(30, {{"00003", "F5AB"}, {"00001", "EA1AA"}, {"00002", "I1XX"}}, ">>");
    QStringList todo = adif("SI", "EA3XYZ", "2023/01/15", "20M", "CW", "12:30");
    for (int c = 6; c < 22; ++c)
        todo[c] = QString("v%1").arg(c);
    const GridModel::Snapshot vista = grid(22, {todo, adif("NO", "F5AB", "2023/01/15", "20M"),
                                      adif("SI", "30AT001", "2023/01/16", "11M")});
    GridModel salida;
    construyeFilas(log, vista, opciones(FormatoImportacion::Adif, true), salida);
    ASSERT_EQ(salida.RowCount(), 2);
    EXPECT_EQ(fila(salida, 0),
              (QStringList{"00004", "EA3XYZ", "12:30", "2023/01/15", "20M", "CW", "v6", "v7", "281", "EU", "14", "37",
                           "v8", "1673785800", "v9", "v10", "v11", "v13", "v12", "v14", "v15", "", "", "v16", "v17",
                           "v18", "v19", "v20", "", "v21"}));
    // CB calls begin with their division number.
    EXPECT_EQ(fila(salida, 1).mid(0, 14), (QStringList{"00005", "30AT001", "10:07", "2023/01/16", "11M", "SSB", "",
                                                       "", "30", "EU", "14", "37", "", "1673863620"}));
}

TEST(ImportCommit, CabrilloColumns)
{
    const GridModel::Snapshot log = grid(30, {});
    const GridModel::Snapshot vista =
        grid(9, {{"SI", "EA3XYZ", "2023/05/01", "12:05", "20M", "SSB", "59 001", "59 002", "EA1ABC"}});
    GridModel salida;
    construyeFilas(log, vista, opciones(FormatoImportacion::Cabrillo, true), salida);
    ASSERT_EQ(salida.RowCount(), 1);
    QStringList esperada(30);
    esperada[0] = "00001";
    esperada[1] = "EA3XYZ";
    esperada[2] = "12:05";
    esperada[3] = "2023/05/01";
    esperada[4] = "20M";
    esperada[5] = "SSB";
    esperada[6] = "59 001";
    esperada[7] = "59 002";
    esperada[8] = "281";
    esperada[9] = "EU";
    esperada[10] = "14";
    esperada[11] = "37";
    esperada[12] = "EA1ABC";
    esperada[13] = "1682942700";
    EXPECT_EQ(fila(salida, 0), esperada);
}

TEST(ImportCommit, DuplicatesOfTheLogAndOfTheFileOnlyWithNoImportar)
{
    QStringList enLog(30);
    enLog[0] = "00001";
    enLog[1] = "F5AB";
    enLog[2] = "09:00";
    enLog[3] = "2023/01/15";
    enLog[4] = "20M";
    enLog[5] = "SSB";
    const GridModel::Snapshot log = grid(30, {enLog}, ">>");
    const GridModel::Snapshot vista = grid(22, {adif("SI", "F5AB", "2023/01/15", "20M"),   // the log's, at another time
                                      adif("SI", "F5AB", "2023/01/15", "40M"),   // another band
                                      adif("SI", "F5AB", "2023/01/15", "40M"),   // the one before
                                      adif("SI", "f5ab", "2023/01/15", "40M")}); // letter case counts
    GridModel con, sin;
    construyeFilas(log, vista, opciones(FormatoImportacion::Adif, true), con);
    construyeFilas(log, vista, opciones(FormatoImportacion::Adif, false), sin);
    ASSERT_EQ(con.RowCount(), 2);
    EXPECT_EQ(con.Cells(4, 0), "40M");
    EXPECT_EQ(con.Cells(1, 1), "f5ab");
    EXPECT_EQ(con.Cells(0, 1), "00003");
    EXPECT_EQ(sin.RowCount(), 4);
}

TEST(ImportCommit, CellsKeepToOneLine)
{
    QStringList c = adif("SI", "EA3XYZ", "2023/01/15", "20M");
    c[15] = "Calle 1\r\nLeon\rSpain";
    c[20] = "uno\r\ndos\ntres\x01";
    c[14] = "Ana\tMaria";
    GridModel salida;
    construyeFilas(grid(30, {}), grid(22, {c}),
                   opciones(FormatoImportacion::Adif, true), salida);
    EXPECT_EQ(salida.Cells(20, 0), "Calle 1 Leon Spain");
    EXPECT_EQ(salida.Cells(27, 0), "uno\\ndos\\ntres");
    EXPECT_EQ(salida.Cells(19, 0), "AnaMaria");
}

TEST(ImportCommit, UnixTime)
{
    const QDateTime ahora(QDate(2026, 12, 12), QTime(20, 30));
    EXPECT_EQ(horaUnix("1970/01/01", "00:00", ahora), 0);
    EXPECT_EQ(horaUnix("2023/01/15", "12:30", ahora), 1673785800);
    // A year from 2200 on is taken as the current one.
    EXPECT_EQ(horaUnix("2300/01/15", "12:30", ahora), QDateTime(QDate(2026, 1, 15), QTime(12, 30), Qt::UTC).toSecsSinceEpoch());
    EXPECT_EQ(horaUnix("2400/02/29", "12:30", ahora), QDateTime(QDate(2026, 12, 12), QTime(20, 30), Qt::UTC).toSecsSinceEpoch());
}

} // namespace
