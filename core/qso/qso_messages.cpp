#include "core/qso/qso_messages.h"

#include "core/qso/comment_cell.h"
#include "exchange/fields/upper_case.h"
#include "exchange/fields/command_fields.h"

namespace {
QString sin(QString texto, QChar c)
{
    return texto.remove(c);
}

QString comando(const char *inicio, const QString &campos)
{
    return QLatin1String(inicio) + adifField(QStringLiteral("parameters"), campos + QStringLiteral("<EOR>"));
}
} // namespace

QString mensajeLog(const QStringList &fila, const QString &rstEnviado, const QString &rstRecibido,
                   const QString &intercambioRecibido)
{
    const QString campos = adifField("BAND", fila[4]) + adifField("CALL", fila[1]) + adifField("FREQ", fila[29])
                           + adifField("MODE", fila[5]) + adifField("QSO_DATE", sin(fila[3], u'/'))
                           + adifField("TIME_ON", sin(fila[2], u':')) + adifField("RST_SENT", rstEnviado)
                           + adifField("RST_RCVD", rstRecibido) + adifField("GRIDSQUARE", fila[24])
                           + adifField("OPERATOR", fila[12]) + adifField("MATRI", intercambioRecibido)
                           + adifField("COMMENT", fila[27]);
    return comando("<COMMAND:3>Log ", campos);
}

QString registroUdp(const QStringList &fila)
{
    return adifField("BAND", fila[4]) + adifField("CALL", fila[1]) + adifField("FREQ", fila[29])
           + adifField("MODE", fila[5]) + adifField("QSO_DATE", sin(fila[3], u'/'))
           + adifField("TIME_ON", sin(fila[2], u':') + QStringLiteral("00")) + adifField("RST_SENT", fila[6])
           + adifField("RST_RCVD", fila[7]) + adifField("STATION_CALLSIGN", fila[12])
           + adifField("COMMENT", fila[27]) + QStringLiteral("<EOR>");
}

QString mensajeEditar(const QStringList &fila, int este)
{
    const QString campos = adifField("BAND", fila[4]) + adifField("CALL", fila[1]) + adifField("FREQ", fila[29])
                           + adifField("MODE", fila[5]) + adifField("QSO_DATE", sin(fila[3], u'/'))
                           + adifField("TIME_ON", sin(fila[2], u':')) + adifField("RST_SENT", fila[6])
                           + adifField("RST_RCVD", fila[7]) + adifField("GRIDSQUARE", fila[24])
                           + adifField("OPERATOR", fila[12]) + adifField("EMAIL", fila[25])
                           + adifField("COMMENT", fila[27]) + adifField("UNDIPLOM", fila[28])
                           + adifField("ESTE", QString::number(este));
    return comando("<COMMAND:6>EDITAR ", campos);
}

QString mensajeDiploma(const QStringList &diplomas)
{
    return comando("<COMMAND:7>DIPLOMA ", adifField("DIPLOMAS", diplomas.join(u'|')));
}

void celdasCompartidas(QStringList &fila, bool edicion)
{
    // Call, time, date, band, mode, reports, operator, locator, frequency; an edit adds e-mail and awards.
    for (int c : {1, 2, 3, 4, 5, 6, 7, 12, 24, 29})
        fila[c] = mayusculas(fila[c]);
    if (edicion)
        for (int c : {25, 28})
            fila[c] = mayusculas(fila[c]);
    fila[27] = comentarioCompartido(fila[27]);
}
