#pragma once
#include "printing/labels/label_queue.h"

#include <QDialog>
#include <QImage>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;
class GridModel;
class TStringGrid;

// "Cola de Impresión de Etiquetas": the QSOs queued for QSL labels, the call
// list, the label model, own call, comment, frame, first label, marks and logo.
class TForm28 : public QDialog
{
    Q_OBJECT
public:
    explicit TForm28(QWidget *parent = nullptr);

    // The open log book's cells, handed over at start.
    GridModel *log = nullptr;

    void FormShow();
    void SpeedButton1Click(); // open a queue file
    void SpeedButton2Click(); // save the queue
    void SpeedButton3Click(); // clear, after asking
    void SpeedButton4Click(); // "Preprocesar Cola"
    void StringGrid1DblClick();
    void RadioButton1Click();
    void RadioButton2Click();
    void StringGrid3DblClick();
    void Button2Click(); // "Mostrar Todos"
    void FormCloseQuery();
    void ComboBox1Change();
    void Button1Click(); // "Logo"

    // Empties the queue to its one empty row.
    void vaciaCola();
    // The queue replaced by every QSO of the log (column 9 by fill), or by those of one callsign.
    void llenaDesdeLog(OperatorFill fill, const QString *call = nullptr);
    // The log's row to the end of the queue.
    void encolaFila(int row);
    void rellenaIndicativos();
    // The model chosen in ComboBox1.
    int modelo() const;

    TStringGrid *StringGrid1 = nullptr; // queue
    TStringGrid *StringGrid2 = nullptr; // label groups (hidden)
    TStringGrid *StringGrid3 = nullptr; // call list
    TStringGrid *StringGrid4 = nullptr; // opened copy (hidden)
    QComboBox *ComboBox1 = nullptr;     // "Modelo de Etiqueta"
    QComboBox *ComboBox2 = nullptr;     // logo list (hidden)
    QLineEdit *Edit1 = nullptr;         // "Comentario:"
    QLineEdit *Edit2 = nullptr;         // own callsign
    QCheckBox *CheckBox1 = nullptr;     // "Imprimir recuadro en la etiqueta"
    QSpinBox *SpinEdit1 = nullptr;      // "Imprimir en la etiqueta"
    QRadioButton *RadioButton1 = nullptr; // "Todos"
    QRadioButton *RadioButton2 = nullptr; // "Manual"
    QLabel *Image1 = nullptr;           // "Logotipo"
    QImage logo;                        // the picture shown in Image1
    QPushButton *Button1 = nullptr;     // "Logo"
    QPushButton *Button2 = nullptr;     // "Mostrar Todos"
    QToolButton *SpeedButton1 = nullptr;
    QToolButton *SpeedButton2 = nullptr;
    QToolButton *SpeedButton3 = nullptr;
    QToolButton *SpeedButton4 = nullptr;
    // "log" or "file": where "Mostrar Todos" and the call list take QSOs from.
    QString origen = QStringLiteral("log");
    // The queue file last chosen in the open dialog.
    QString ultimoFichero;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void buildUi();
    void marcaTodas(const QString &mark);
    bool muestraLogo(const QString &path);
};

extern TForm28 *Form28;
