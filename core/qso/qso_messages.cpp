#include "core/qso/qso_messages.h"

namespace {
QString sin(QString texto, QChar c)
{
    return texto.remove(c);
}

QString comando(const char *inicio, const QString &campos)
{
    return QLatin1String(inicio) + campoAdif(QStringLiteral("parameters"), campos + QStringLiteral("<EOR>"));
}
} // namespace

QString campoAdif(const QString &tipo, const QString &dato)
{
    return u'<' + tipo + u':' + QString::number(dato.size()) + u'>' + dato + u' ';
}

QString mensajeLog(const QStringList &fila, const QString &rstEnviado, const QString &rstRecibido,
                   const QString &intercambioRecibido)
{
    const QString campos = campoAdif("BAND", fila[4]) + campoAdif("CALL", fila[1]) + campoAdif("FREQ", fila[29])
                           + campoAdif("MODE", fila[5]) + campoAdif("QSO_DATE", sin(fila[3], u'/'))
                           + campoAdif("TIME_ON", sin(fila[2], u':')) + campoAdif("RST_SENT", rstEnviado)
                           + campoAdif("RST_RCVD", rstRecibido) + campoAdif("GRIDSQUARE", fila[24])
                           + campoAdif("OPERATOR", fila[12]) + campoAdif("MATRI", intercambioRecibido)
                           + campoAdif("COMMENT", fila[27]);
    return comando("<COMMAND:3>Log ", campos);
}

QString registroUdp(const QStringList &fila)
{
    return campoAdif("BAND", fila[4]) + campoAdif("CALL", fila[1]) + campoAdif("FREQ", fila[29])
           + campoAdif("MODE", fila[5]) + campoAdif("QSO_DATE", sin(fila[3], u'/'))
           + campoAdif("TIME_ON", sin(fila[2], u':') + QStringLiteral("00")) + campoAdif("RST_SENT", fila[6])
           + campoAdif("RST_RCVD", fila[7]) + campoAdif("STATION_CALLSIGN", fila[12])
           + campoAdif("COMMENT", fila[27]) + QStringLiteral("<EOR>");
}

QString mensajeEditar(const QStringList &fila, int este)
{
    const QString campos = campoAdif("BAND", fila[4]) + campoAdif("CALL", fila[1]) + campoAdif("FREQ", fila[29])
                           + campoAdif("MODE", fila[5]) + campoAdif("QSO_DATE", sin(fila[3], u'/'))
                           + campoAdif("TIME_ON", sin(fila[2], u':')) + campoAdif("RST_SENT", fila[6])
                           + campoAdif("RST_RCVD", fila[7]) + campoAdif("GRIDSQUARE", fila[24])
                           + campoAdif("OPERATOR", fila[12]) + campoAdif("EMAIL", fila[25])
                           + campoAdif("COMMENT", fila[27]) + campoAdif("UNDIPLOM", fila[28])
                           + campoAdif("ESTE", QString::number(este));
    return comando("<COMMAND:6>EDITAR ", campos);
}

QString mensajeDiploma(const QStringList &diplomas)
{
    return comando("<COMMAND:7>DIPLOMA ", campoAdif("DIPLOMAS", diplomas.join(u'|')));
}
