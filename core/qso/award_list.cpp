#include "core/qso/award_list.h"

#include "platform/paths.h"
#include "platform/text_file.h"

#include <algorithm>

QStringList leeDiplomas()
{
    QStringList lineas;
    if (!readLines(programPath("diplomas.kjz"), lineas))
        return {};
    return lineas;
}

bool guardaDiplomas(const QStringList &nombres, QString *error)
{
    return writeLines(programPath("diplomas.kjz"), nombres, error);
}

void ordenaSinMayusculas(QStringList &nombres)
{
    std::stable_sort(nombres.begin(), nombres.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
}

QString referenciasACelda(const QStringList &referencias)
{
    QString celda;
    for (const QString &r : referencias)
        celda += r + u'+';
    return celda;
}
