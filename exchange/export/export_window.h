#pragma once
#include "exchange/export/export_range.h"

#include <QDialog>
#include <functional>

class LogBook;

// What an export takes from the open log book beside its rows.
struct LibroExportado
{
    QString indicativo; // the log book's station callsign
    QString nombre;     // the log book's name
    bool concurso = false;
    bool multibanda = false;
    bool multioperador = false;
    QString banda; // the band selector's
    QString puntos, multiplicadores;
    double fc = 0;
};

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "Exportar Log": the open log book as ADIF, Cabrillo 3.0 or CSV text, which
// the operator may edit before saving it.
class TForm9 : public QDialog
{
    Q_OBJECT
public:
    explicit TForm9(QWidget *parent = nullptr);

    // The open log book, handed over at start.
    LogBook *libro = nullptr;
    std::function<LibroExportado()> libroAbierto;

    void FormShow();
    void SpeedButton3Click(); // "Generar ADIF"
    void SpeedButton1Click(); // "Generar Cabrillo"
    void SpeedButton5Click(); // "Generar CSV"
    void SpeedButton2Click(); // "&Guardar Fichero"
    void SpeedButton4Click(); // "&Cerrar"

    QLineEdit *Edit1 = nullptr;      // range
    QLineEdit *Edit2 = nullptr;      // "CLUB:"
    QLineEdit *Edit3 = nullptr;      // "CONCURSO:"
    QComboBox *ComboBox1 = nullptr;  // "MODO:"
    QComboBox *ComboBox2 = nullptr;  // "POWER:"
    QComboBox *ComboBox3 = nullptr;  // "ESTACION:"
    QComboBox *ComboBox4 = nullptr;  // "TRANSMISOR:"
    QPlainTextEdit *Memo1 = nullptr; // "Comentarios (Soap Box)"
    QPlainTextEdit *Memo2 = nullptr; // "Fichero Resultante"
    QCheckBox *CheckBox1 = nullptr;  // "Todo en CSV"
    QPushButton *SpeedButton1 = nullptr;
    QPushButton *SpeedButton2 = nullptr;
    QPushButton *SpeedButton3 = nullptr;
    QPushButton *SpeedButton4 = nullptr;
    QPushButton *SpeedButton5 = nullptr;

    // The kind last generated: "ADI", "LOG" or "CSV".
    QString tipo;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildUi();
    // Cleans the range box and reads it over the log grid.
    RangoExportacion rango();
    void muestra(const QString &kind, const QString &texto);

    QString m_generado; // the text last generated, as long as the box is not edited
};

extern TForm9 *Form9;
