#pragma once
#include "platform/grid_model.h"

#include <QDateTime>
#include <functional>

class DivisionTable;
class PrefixTable;

enum class FormatoImportacion { Adif, Cabrillo };

struct OpcionesImportacion
{
    FormatoImportacion formato = FormatoImportacion::Adif;
    bool sinDuplicados = true; // "No Importar"
    const PrefixTable *prefijos = nullptr;
    const DivisionTable *divisiones = nullptr;
    QDateTime ahora; // local; stands in for a year from 2200 on
};

// Preview rows whose column 0 is "SI".
int cuentaMarcadas(const GridModel::Snapshot &vista);

// The log rows (30 columns) of the preview rows marked "SI", in preview order,
// into `salida`: with "No Importar" a row equal to a log row or to a row taken
// before in call, date, band and mode is left out; serials follow the highest
// of the log; entity and zones come from the CB-division table on "11M", from
// the prefix table otherwise; the Unix time from the date and time; every cell
// on one line (the comment keeps its line breaks as "\n"). Reads nothing else,
// so it may run on any thread. `avance` is told the marked rows done so far.
void construyeFilas(const GridModel::Snapshot &log, const GridModel::Snapshot &vista, const OpcionesImportacion &o,
                    GridModel &salida, const std::function<void(int hechas)> &avance = {});

// The Unix time of a checked date "yyyy/mm/dd" and time "hh:nn" taken as UTC.
// A year from 2200 on becomes the current one; a date that then does not
// exist, or a text that is not one, gives `ahora` taken as UTC.
qint64 horaUnix(const QString &fecha, const QString &hora, const QDateTime &ahora);
