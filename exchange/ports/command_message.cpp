#include "exchange/ports/command_message.h"

#include "exchange/fields/adif_field_reader.h"
#include "exchange/fields/adif_values.h"
#include "exchange/fields/one_line_value.h"

namespace {

// Reads the fields of `text` one after another into m; false on a bad field.
bool readFields(const QString &text, CommandMessage &m, bool inner)
{
    qsizetype pos = 0;
    for (;;) {
        const AdifField f = nextAdifField(text, pos);
        if (f.status == AdifField::Missing)
            return true;
        if (f.status == AdifField::Bad) {
            m.error = f.error;
            return false;
        }
        pos = f.end;
        if (f.marker) {
            if (f.name == u"EOR") {
                m.hasEor = true;
                if (inner)
                    return true;
            }
            continue;
        }
        if (inner) {
            if (!m.fields.contains(f.name))
                m.fields.insert(f.name, valorRecibido(f.value, f.name == u"COMMENT"));
        } else if (f.name == u"COMMAND" && m.command.isEmpty()) {
            m.command = f.value.trimmed();
        } else if (f.name == u"PARAMETERS") {
            if (!readFields(f.value, m, true))
                return false;
        }
    }
}

QString checkDate(const CommandMessage &m, bool required)
{
    const auto it = m.fields.constFind(QStringLiteral("QSO_DATE"));
    if (it == m.fields.cend())
        return required ? QStringLiteral("falta la fecha (QSO_DATE)") : QString();
    return readAdifDate(*it) ? QString() : QString::fromUtf8("fecha no válida (QSO_DATE ") + *it + u')';
}

QString checkTime(const CommandMessage &m, bool required)
{
    const auto it = m.fields.constFind(QStringLiteral("TIME_ON"));
    if (it == m.fields.cend())
        return required ? QStringLiteral("falta la hora (TIME_ON)") : QString();
    return readAdifTime(*it) ? QString() : QString::fromUtf8("hora no válida (TIME_ON ") + *it + u')';
}

// A QSO row of the grid: 1 to rowCount-2.
QString checkRow(const CommandMessage &m, const QString &name, int rowCount)
{
    const auto it = m.fields.constFind(name);
    if (it == m.fields.cend())
        return "falta " + name;
    bool ok = false;
    const int r = it->trimmed().toInt(&ok);
    if (!ok)
        return name + QString::fromUtf8(" no es un número");
    if (r < 1 || r > rowCount - 2)
        return "la fila " + it->trimmed() + " no es un QSO";
    return QString();
}

} // namespace

CommandMessage readCommandMessage(const QString &text)
{
    CommandMessage m;
    readFields(text, m, false);
    return m;
}

QString checkCommandMessage(const CommandMessage &m, int rowCount)
{
    if (!m.error.isEmpty())
        return m.error;
    QStringList why;
    if (m.command == u"LOG") {
        if (m.fields.value(QStringLiteral("CALL")).trimmed().isEmpty())
            why << QStringLiteral("falta el indicativo (CALL)");
        why << checkDate(m, false) << checkTime(m, false);
    } else if (m.command == u"EDITAR") {
        // A call that was only control characters would leave the QSO without one.
        if (m.fields.contains(QStringLiteral("CALL")) && m.fields.value(QStringLiteral("CALL")).isEmpty())
            why << QStringLiteral("falta el indicativo (CALL)");
        why << checkRow(m, QStringLiteral("ESTE"), rowCount) << checkDate(m, true) << checkTime(m, true);
    } else if (m.command == u"ELIMINAR") {
        why << checkRow(m, QStringLiteral("ELIMINA"), rowCount);
    }
    why.removeAll(QString());
    return why.join(QStringLiteral(", "));
}

QString adifDateToLog(const QString &adif)
{
    return adif.left(4) + u'/' + adif.mid(4, 2) + u'/' + adif.mid(6, 2);
}

QString adifTimeToLog(const QString &adif)
{
    return adif.left(2) + u':' + adif.mid(2, 2);
}

QString receivedFrequency(const QString &freq)
{
    return QString(freq).remove(u',').left(9);
}
