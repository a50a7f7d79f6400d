#include "core/geo/data_window.h"

#include "core/geo/dx_cluster_list.h"
#include "core/geo/local_time.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/pending_messages.h"
#include "platform/text_file.h"

#include <QCoreApplication>
#include <QThread>

TForm2 *Form2 = nullptr;

LookupError::LookupError(const QString &message)
    : std::runtime_error(message.toStdString()), m_message(message)
{
}

TForm2::TForm2(QWidget *parent)
    : QDialog(parent), m_servidores(parseClusterList({}))
{
    Form2 = this;
    setObjectName("Form2");
    StringGrid1 = &m_prefijos.table();
    StringGrid2 = &m_servidores;
    StringGrid3 = &m_divisiones.table();
    FormCreate();
}

void TForm2::FormCreate()
{
    QStringList fallos;
    const auto leer = [&fallos](const QString &nombre, QStringList &lines) {
        QString error;
        if (readLines(programPath(nombre), lines, &error))
            return true;
        fallos << nombre + ": " + error;
        lines.clear();
        return false;
    };

    QStringList lines;
    leer("dxfile.dat", lines);
    m_prefijos = PrefixTable::fromLines(lines);
    leer("divisiones.csv", lines);
    m_divisiones = DivisionTable::fromLines(lines);
    QString error;
    if (!cargadxcluster(&error))
        fallos << "dxclist.qdx: " + error;

    if (!fallos.isEmpty())
        Dialogs::warning("No se han podido leer estos ficheros de " + programFolder() + ":\n" + fallos.join('\n')
                         + "\nSus tablas quedan vacías: entidades, divisiones o servidores de DX Clúster no se "
                           "reconocerán hasta que estén en su sitio y se vuelva a abrir el programa.");
}

bool TForm2::cargadxcluster(QString *error)
{
    QStringList lines;
    const bool ok = readLines(programPath("dxclist.qdx"), lines, error);
    m_servidores = parseClusterList(ok ? lines : QStringList());
    return ok;
}

datosindi TForm2::DatosPrefijo(const QString &callsign) const
{
    DatosPrefijoResult r = m_prefijos.DatosPrefijo(callsign);
    if (!r.error.isEmpty())
        throw LookupError(r.error);
    // Every found entity has a locator; no match leaves the record empty.
    if (!r.datos.locator.isEmpty() && QThread::currentThread() == QCoreApplication::instance()->thread())
        processPendingMessages();
    return r.datos;
}

datosindi TForm2::DatosPrefijoRaw(const QString &callsign) const
{
    return m_prefijos.DatosPrefijoRaw(callsign);
}

datosindi TForm2::DatosDivisionCB(const QString &callsign) const
{
    return ::DatosDivisionCB(callsign, m_divisiones, m_prefijos);
}

int TForm2::NumeroDivision(const QString &callsign)
{
    return ::NumeroDivision(callsign);
}

QString TForm2::HoraLocalDX(const QString &huso)
{
    const auto hora = ::HoraLocalDX(huso);
    if (!hora)
        throw LookupError("'" + huso + "' no es un número válido");
    return *hora;
}
