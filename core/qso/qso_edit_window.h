#pragma once
#include "core/grid/row_identity.h"

#include <QDialog>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

// "Editar Contacto": edits one QSO row of the log grid.
class TForm5 : public QDialog
{
    Q_OBJECT
public:
    explicit TForm5(QWidget *parent = nullptr);
    ~TForm5() override;

    QTabWidget *PageControl1 = nullptr;
    // "General"
    QLineEdit *Edit1 = nullptr;     // call
    QLineEdit *MaskEdit1 = nullptr; // hh:nn
    QLineEdit *MaskEdit2 = nullptr; // yyyy/mm/dd
    QComboBox *ComboBox1 = nullptr; // band
    QComboBox *ComboBox2 = nullptr; // mode
    QLineEdit *Edit3 = nullptr;     // sent report
    QLineEdit *Edit2 = nullptr;     // received report
    QLineEdit *Edit4 = nullptr;     // operator
    QLineEdit *Edit14 = nullptr;    // frequency
    // "QSL"
    QCheckBox *CheckBox1 = nullptr, *CheckBox2 = nullptr, *CheckBox3 = nullptr, *CheckBox4 = nullptr;
    QComboBox *ComboBox3 = nullptr; // QSL route
    // "Datos de contacto"
    QLineEdit *Edit5 = nullptr, *Edit6 = nullptr, *Edit7 = nullptr, *Edit8 = nullptr;
    QLineEdit *Edit9 = nullptr, *Edit10 = nullptr, *Edit11 = nullptr, *Edit12 = nullptr;
    // "Comentarios"
    QPlainTextEdit *Memo3 = nullptr;
    // "Diplomas"
    QListWidget *ListBox1 = nullptr;
    QComboBox *ComboBox4 = nullptr;
    QLineEdit *Edit13 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *EditarEntrada1 = nullptr;
    QAction *EliminarEntrada1 = nullptr;

    QPushButton *SpeedButton1 = nullptr; // "&Cancelar"
    QPushButton *SpeedButton2 = nullptr; // "&Guardar"
    QPushButton *SpeedButton3 = nullptr; // "QRZ": only disabled by the callbook login
    QPushButton *SpeedButton4 = nullptr; // "Descargar Info"
    QPushButton *SpeedButton6 = nullptr; // "&Añadir Referencia"
    QPushButton *SpeedButton7 = nullptr; // "+Diploma"
    QLabel *Label4 = nullptr;            // callbook login state

    int filaeditada = 0;

    // Fills the fields from a QSO row and shows the window modally.
    void abreFila(int row);
    void FormShow();
    void FormHide();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton4Click();
    void SpeedButton6Click();
    void SpeedButton7Click();
    void EditarEntrada1Click();
    void EliminarEntrada1Click();
    void Edit1Change();
    void ComboBox1Change();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    // The award names of the selector, in list order.
    QStringList diplomas() const;
    void ordenaDiplomas();

    // The row as it was when the window opened.
    RowIdentity m_clave;
};

extern TForm5 *Form5;
