#pragma once
#include "exchange/import/adif_import.h"
#include "exchange/import/import_commit.h"

#include <QString>
#include <QWidget>
#include <functional>

class GridModel;
class ImportPreviewWindow;
class QLabel;
class QProgressBar;
class QTimer;

// The file chosen for the running import.
extern QString ficheroimportar;

// Where an import adds its rows: the open log book's cells, told when the
// rows begin to be made and handed them at the end (false when not added).
struct DestinoImportacion
{
    GridModel *log = nullptr;
    std::function<void()> empieza;
    std::function<bool(const GridModel *filas)> termina;
};

// "Importando": the progress of an import, first while its file is read, then
// while the rows the operator took are added to the log.
class ImportingWindow : public QWidget
{
    Q_OBJECT
public:
    ImportingWindow(const char *procesando, bool contador, QWidget *parent);

    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr; // information line
    QLabel *Label3 = nullptr; // the red warning
    QLabel *Label4 = nullptr; // "n QSOs"; none without a counter
    QProgressBar *ProgressBar1 = nullptr;
    QTimer *Timer1 = nullptr; // 500 ms: closes both windows once the bar is full
    // Handed over at start.
    DestinoImportacion destino;

    void FormShow();
    // Reads ficheroimportar into the preview, off the user-interface thread.
    void importar();
    // Adds the preview's rows marked "SI" to the log.
    void importaTabla();
    void Timer1Timer();

    // What the workers hand back.
    void avanceLectura(int leidos, int total);
    void lecturaTerminada(const GridModel &filas, const ResultadoLectura &r);
    void lecturaFallida(const QString &error);
    void avanceTabla(int hechas);
    void tablaTerminada(bool ok);

protected:
    virtual FormatoImportacion formato() const = 0;
    virtual ImportPreviewWindow *vista() const = 0;
    // The texts of a commit of this many rows.
    virtual void textosTabla(int marcadas) = 0;
    // The preview is ready: shows it, and hides or keeps this window.
    virtual void muestraVista() = 0;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    bool m_tabla = false; // a commit runs
};
