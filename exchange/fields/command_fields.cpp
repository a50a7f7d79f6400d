#include "exchange/fields/command_fields.h"

QString adifField(const QString &tipo, const QString &dato)
{
    return "<" + tipo + ":" + QString::number(dato.size()) + ">" + dato + " ";
}

QString eliminarMessage(int fila)
{
    return "<COMMAND:8>ELIMINAR " + adifField("parameters", adifField("elimina", QString::number(fila)) + "<EOR>");
}
