#include "core/qso/comment_cell.h"

#include "exchange/fields/upper_case.h"

#include <QRegularExpression>

QString comentarioACelda(const QString &texto)
{
    // Most comments are one line: no expression to run on every QSO.
    if (!texto.contains(u'\n') && !texto.contains(u'\r'))
        return texto;
    static const QRegularExpression saltos(QStringLiteral("\r\n|\r|\n"));
    QString celda = texto;
    return celda.replace(saltos, QStringLiteral("\\n"));
}

QString celdaAComentario(const QString &celda)
{
    QString texto = celda;
    return texto.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
}

QString comentarioCompartido(const QString &celda)
{
    return mayusculas(celda).replace(QStringLiteral("\\N"), QStringLiteral("\\n"));
}
