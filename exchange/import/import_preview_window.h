#pragma once
#include <QStringList>
#include <QWidget>

class GridModel;
class QCheckBox;
class QLabel;
class QPushButton;
class TRadioGroup;
class TStringGrid;

// The preview of an import: one row per record read, each taken ("SI") or
// left ("NO"), and the spare empty row after the last.
class ImportPreviewWindow : public QWidget
{
    Q_OBJECT
public:
    ImportPreviewWindow(const QString &titulo, const QStringList &cabeceras, QWidget *parent);

    // Empties the preview and writes the headers.
    void limpiaimporta();
    // The records read, put in at once before the spare row.
    void ponFilas(const GridModel &filas);
    void FormShow();
    void RadioGroup1Click();
    void StringGrid1DblClick();
    virtual void SpeedButton1Click() = 0; // "&Cancelar"
    virtual void SpeedButton2Click() = 0; // "&Importar Contactos seleccionados"

    QPushButton *SpeedButton1 = nullptr;
    QPushButton *SpeedButton2 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;          // records found
    TRadioGroup *RadioGroup1 = nullptr; // "Seleccionar": "Todos", "Ninguno"
    QCheckBox *CheckBox1 = nullptr;    // "No Importar" duplicates
    TStringGrid *StringGrid1 = nullptr;

protected:
    // Runs as the window closes; it always closes.
    virtual void FormCloseQuery() = 0;
    virtual void FormClose() = 0;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QStringList m_cabeceras;
};
