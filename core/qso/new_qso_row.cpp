/*
 * Builds the cells of a new QSO row. The serial passed in is written as five digits in column 0.
 * For a "numeral" exchange it is also written as three digits after the sent report. The entry and
 * the call's prefix data fill the other columns.
 */
#include "core/qso/new_qso_row.h"

#include "core/grid/log_book.h"
#include "core/qso/band_plan.h"
#include "platform/grid_model.h"

#include <algorithm>

namespace {

template<class Celdas>
int mayorSerial(const Celdas &grid)
{
    int mayor = 0;
    // Only rows 1 to RowCount()-2 are read, and cells that serialOfCell does not turn into a
    // number are skipped; serials "00003" and "00010" give 10.
    for (int r = 1; r < grid.RowCount() - 1; ++r) {
        const std::optional<int> n = serialOfCell(grid.CellView(0, r));
        if (n && *n > mayor)
            mayor = *n;
    }
    return mayor;
}

} // namespace

int serialMasAlto(const GridModel &grid)
{
    return mayorSerial(grid);
}

int serialMasAlto(const GridModel::Snapshot &grid)
{
    return mayorSerial(grid);
}

QString textoSerial(int serial)
{
    return QStringLiteral("%1").arg(serial, 5, 10, QLatin1Char('0'));
}

QString rellenaIntercambio(const QString &texto)
{
    if (texto.isEmpty() || texto.size() > 2)
        return texto;
    for (QChar c : texto)
        if (c < u'0' || c > u'9')
            return texto;
    // For example "7" becomes "007" and "12" becomes "012", while "123" and "7A" were returned
    // unchanged above.
    return texto.rightJustified(3, u'0');
}

QString intercambioEnviado(const QString &intercambio, int serial)
{
    if (intercambio == u"numeral")
        return QStringLiteral("%1").arg(serial, 3, 10, QLatin1Char('0'));
    return intercambio;
}

QStringList filaNueva(const QsoEntrada &e, int serial, const QString &intercambio, const datosindi &d)
{
    QStringList c(30);
    c[0] = textoSerial(serial);
    c[1] = e.indicativo;
    c[2] = e.hora;
    c[3] = e.fecha;
    c[4] = e.banda;
    c[5] = e.modo;
    if (e.conIntercambio) {
        // A received record's report is kept whole; otherwise the box text is joined with the
        // exchange, so "59" with serial 42 and "numeral" gives "59 042".
        c[6] = !e.enviadoRegistro.isEmpty() ? e.enviadoRegistro
                                             : e.enviado + u' ' + intercambioEnviado(intercambio, serial);
        c[7] = (!e.recibidoRegistro.isEmpty() ? e.recibidoRegistro : e.recibido) + u' ' + e.intercambioRecibido;
    } else {
        c[6] = !e.enviadoRegistro.isEmpty() ? e.enviadoRegistro : e.enviado;
        c[7] = !e.recibidoRegistro.isEmpty() ? e.recibidoRegistro : e.recibido;
    }
    c[8] = d.dxcc;
    c[9] = d.conti;
    c[10] = d.cq;
    c[11] = d.itu;
    c[12] = e.operador;
    c[13] = QString::number(e.momento.toSecsSinceEpoch());
    // Columns 16, 20, 22, 25, 26 and 28 are left empty.
    for (int col : {14, 15, 17, 18})
        c[col] = QStringLiteral("N");
    if (e.desdeDigital) {
        c[19] = e.nombre;
        c[21] = e.ciudad;
        c[23] = e.pais;
    }
    c[24] = e.locator;
    c[27] = e.comentario;
    c[29] = e.frecuenciaRegistro ? e.frecuencia : frecuenciaDeColumna(e.banda, e.frecuencia);
    return c;
}
