#pragma once
#include "exchange/import/import_commit.h"
#include "platform/grid_model.h"
#include "platform/worker.h"

#include <QStringList>

class ImportingWindow;

// Reads and parses an import file off the user-interface thread; the window
// hears of the progress now and then, and gets the rows in one synchronised step.
class Timportarfichero final : public Worker
{
    Q_OBJECT
public:
    static void Create(ImportingWindow *ventana, FormatoImportacion formato, const QString &ruta,
                       const QStringList &modos);

private:
    Timportarfichero(ImportingWindow *ventana, FormatoImportacion formato, const QString &ruta,
                     const QStringList &modos);
    void Execute() override;

    ImportingWindow *m_ventana;
    FormatoImportacion m_formato;
    QString m_ruta;
    QStringList m_modos;
};

// Builds the log rows of the preview's marked rows off the user-interface
// thread, from the log as it was when the commit started; the log takes them
// in one synchronised step, built again there if the log changed meanwhile.
class Timportartabla final : public Worker
{
    Q_OBJECT
public:
    static void Create(ImportingWindow *ventana, const OpcionesImportacion &opciones,
                       const GridModel::Snapshot &vista);

private:
    Timportartabla(ImportingWindow *ventana, const OpcionesImportacion &opciones, const GridModel::Snapshot &vista);
    void Execute() override;

    ImportingWindow *m_ventana;
    OpcionesImportacion m_opciones;
    GridModel::Snapshot m_vista;
    GridModel::Snapshot m_log;
    bool m_cambiado = false; // read and written on the user-interface thread only
};
