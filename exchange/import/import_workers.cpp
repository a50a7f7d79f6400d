#include "exchange/import/import_workers.h"

#include "exchange/import/cabrillo_import.h"
#include "exchange/import/importing_window.h"

#include <QElapsedTimer>

namespace {

// Progress goes to the window at most every 50 ms, and always at the start.
class Avisos
{
public:
    template<class F>
    void envia(QObject *destino, bool siempre, F f)
    {
        if (!siempre && m_reloj.isValid() && m_reloj.elapsed() < 50)
            return;
        m_reloj.start();
        QMetaObject::invokeMethod(destino, std::move(f), Qt::QueuedConnection);
    }

private:
    QElapsedTimer m_reloj;
};

} // namespace

void Timportarfichero::Create(ImportingWindow *ventana, FormatoImportacion formato, const QString &ruta,
                              const QStringList &modos)
{
    (new Timportarfichero(ventana, formato, ruta, modos))->Start();
}

Timportarfichero::Timportarfichero(ImportingWindow *ventana, FormatoImportacion formato, const QString &ruta,
                                   const QStringList &modos)
    : m_ventana(ventana), m_formato(formato), m_ruta(ruta), m_modos(modos)
{
}

void Timportarfichero::Execute()
{
    QByteArray bytes;
    QString error;
    if (!leeFicheroImportacion(m_ruta, bytes, error)) {
        Synchronize([&] { m_ventana->lecturaFallida(error); });
        return;
    }
    const TextoImportado texto = decodificaImportacion(bytes);
    bytes.clear();
    const bool adif = m_formato == FormatoImportacion::Adif;
    GridModel filas(adif ? int(cabecerasAdif().size()) : int(cabecerasCabrillo().size()), 0);
    filas.BeginUpdate();
    int n = 0;
    const FilaLeida fila = [&](const QStringList &celdas) {
        if (n >= filas.RowCount())
            filas.SetRowCount(qMax(16, n * 2));
        filas.SetRowCells(n++, celdas);
    };
    Avisos avisos;
    ImportingWindow *ventana = m_ventana;
    const AvanceLectura avance = [&](int leidos, int total) {
        avisos.envia(ventana, leidos == 0, [ventana, leidos, total] { ventana->avanceLectura(leidos, total); });
    };
    const ResultadoLectura r = adif ? leeAdif(texto, m_modos, fila, avance) : leeCabrillo(texto, fila, avance);
    filas.SetRowCount(n);
    filas.EndUpdate();
    Synchronize([&] { m_ventana->lecturaTerminada(filas, r); });
}

void Timportartabla::Create(ImportingWindow *ventana, const OpcionesImportacion &opciones,
                            const GridModel::Snapshot &vista)
{
    (new Timportartabla(ventana, opciones, vista))->Start();
}

Timportartabla::Timportartabla(ImportingWindow *ventana, const OpcionesImportacion &opciones,
                               const GridModel::Snapshot &vista)
    : m_ventana(ventana), m_opciones(opciones), m_vista(vista)
{
    GridModel *log = ventana->destino.log;
    m_log = log->TakeSnapshot();
    const auto cambio = [this] { m_cambiado = true; };
    connect(log, &GridModel::dataChanged, this, cambio);
    connect(log, &GridModel::rowsInserted, this, cambio);
    connect(log, &GridModel::rowsRemoved, this, cambio);
    connect(log, &GridModel::modelReset, this, cambio);
    connect(log, &GridModel::layoutChanged, this, cambio);
}

void Timportartabla::Execute()
{
    GridModel filas(30, 0);
    Avisos avisos;
    ImportingWindow *ventana = m_ventana;
    bool hechas = true;
    try {
        construyeFilas(m_log, m_vista, m_opciones, filas, [&](int n) {
            avisos.envia(ventana, false, [ventana, n] { ventana->avanceTabla(n); });
        });
    } catch (const std::exception &) {
        hechas = false;
    }
    Synchronize([&] {
        const GridModel *nuevas = hechas ? &filas : nullptr;
        GridModel otras(30, 0);
        if (hechas && m_cambiado) {
            try {
                construyeFilas(m_ventana->destino.log->TakeSnapshot(), m_vista, m_opciones, otras);
                nuevas = &otras;
            } catch (const std::exception &) {
                nuevas = nullptr;
            }
        }
        m_ventana->tablaTerminada(m_ventana->destino.termina(nuevas));
    });
}
