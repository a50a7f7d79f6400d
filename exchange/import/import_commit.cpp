#include "exchange/import/import_commit.h"

#include "core/geo/cb_divisions.h"
#include "core/geo/prefix_table.h"
#include "core/qso/new_qso_row.h"
#include "exchange/fields/one_line_value.h"

#include <QSet>


namespace {

constexpr int kColumnas = 30;

// Preview column -> log column.
constexpr int kDesdeAdif[][2] = {{1, 1},   {3, 2},   {2, 3},   {4, 4},   {5, 5},   {6, 6},   {7, 7},
                                 {8, 12},  {9, 14},  {10, 15}, {11, 16}, {12, 18}, {13, 17}, {14, 19},
                                 {15, 20}, {16, 23}, {17, 24}, {18, 25}, {19, 26}, {20, 27}, {21, 29}};
constexpr int kDesdeCabrillo[][2] = {{1, 1}, {2, 3}, {3, 2}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 12}};

QString clave(QStringView indicativo, QStringView fecha, QStringView banda, QStringView modo)
{
    QString k;
    k.reserve(indicativo.size() + fecha.size() + banda.size() + modo.size() + 3);
    k += indicativo;
    k += u'\x1f';
    k += fecha;
    k += u'\x1f';
    k += banda;
    k += u'\x1f';
    k += modo;
    return k;
}

int numero(const QString &t, int desde, int largo, bool &ok)
{
    bool leido = false;
    const int n = QStringView(t).sliced(qMin<qsizetype>(desde, t.size()),
                                         qMax<qsizetype>(0, qMin<qsizetype>(largo, t.size() - desde)))
                      .toInt(&leido);
    ok = ok && leido;
    return n;
}

} // namespace

int cuentaMarcadas(const GridModel::Snapshot &vista)
{
    int n = 0;
    for (int r = 1; r < vista.RowCount(); ++r)
        if (vista.CellView(0, r) == u"SI")
            ++n;
    return n;
}

qint64 horaUnix(const QString &fecha, const QString &hora, const QDateTime &ahora)
{
    bool ok = true;
    int anyo = numero(fecha, 0, 4, ok);
    const int mes = numero(fecha, 5, 2, ok), dia = numero(fecha, 8, 2, ok);
    const int h = numero(hora, 0, 2, ok), m = numero(hora, 3, 2, ok);
    if (anyo >= 2200)
        anyo = ahora.date().year();
    const QDate d(anyo, mes, dia);
    const QTime t(h, m);
    if (!ok || !d.isValid() || !t.isValid())
        return QDateTime(ahora.date(), ahora.time(), Qt::UTC).toSecsSinceEpoch();
    return QDateTime(d, t, Qt::UTC).toSecsSinceEpoch();
}

void construyeFilas(const GridModel::Snapshot &log, const GridModel::Snapshot &vista, const OpcionesImportacion &o,
                    GridModel &salida, const std::function<void(int hechas)> &avance)
{
    QSet<QString> vistos;
    if (o.sinDuplicados) {
        vistos.reserve(log.RowCount() + vista.RowCount());
        for (int r = 1; r < log.RowCount() - 1; ++r)
            vistos.insert(clave(log.CellView(1, r), log.CellView(3, r), log.CellView(4, r), log.CellView(5, r)));
    }
    int serial = serialMasAlto(log);
    const bool adif = o.formato == FormatoImportacion::Adif;
    salida.BeginUpdate();
    // As many columns as the log, so that the rows go in as they are.
    salida.SetColCount(log.ColCount());
    salida.SetRowCount(cuentaMarcadas(vista));
    int escritas = 0, hechas = 0;
    QStringList c(kColumnas);
    for (int r = 1; r < vista.RowCount(); ++r) {
        if (vista.CellView(0, r) != u"SI")
            continue;
        c.fill(QString());
        if (adif) {
            for (const auto &par : kDesdeAdif)
                c[par[1]] = unaLinea(vista.CellView(par[0], r), par[1] == 27);
        } else {
            for (const auto &par : kDesdeCabrillo)
                c[par[1]] = unaLinea(vista.CellView(par[0], r), par[1] == 27);
        }
        if (avance)
            avance(++hechas);
        if (o.sinDuplicados) {
            const QString k = clave(c[1], c[3], c[4], c[5]);
            if (vistos.contains(k))
                continue;
            vistos.insert(k);
        }
        c[0] = textoSerial(++serial);
        const datosindi d = c[4] == u"11M" ? DatosDivisionCB(c[1], *o.divisiones, *o.prefijos)
                                            : o.prefijos->DatosPrefijoRaw(c[1]);
        c[8] = d.dxcc;
        c[9] = d.conti;
        c[10] = d.cq;
        c[11] = d.itu;
        c[13] = QString::number(horaUnix(c[3], c[2], o.ahora));
        salida.SetRowCells(escritas++, c);
    }
    salida.SetRowCount(escritas);
    salida.EndUpdate();
}
