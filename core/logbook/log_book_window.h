#pragma once
#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TMemo;

// "Configuración de la Expedición": describes and creates a log book. It also
// holds, for the whole program, the open log book's parameters (Memo1) and
// their file (Label6).
class TForm4 : public QDialog
{
    Q_OBJECT
public:
    explicit TForm4(QWidget *parent = nullptr);

    void FormCreate();
    void FormShow();
    void Button1Click();      // "+"
    void Button2Click();      // "-"
    void ComboBox1Change();
    void CheckBox4Click();
    void CheckBox5Click();
    void SpeedButton1Click(); // "C&rear"
    void SpeedButton2Click(); // "&Cancelar"
    void SpeedButton4Click(); // "Importar Concurso"
    void SpeedButton5Click(); // "Exportar Concurso"
    // The reset of a contest definition file that cannot be used.
    void incompatible();
    // Fills the dialog and the main selectors from the contest file in Memo2;
    // false when the file was bad (the dialog is then reset).
    bool aplicaConcurso(bool withName);

    // Saves Memo1 whole to Label6. Every writer of the parameters file goes
    // through here: nothing is written without an open log book's 101 lines.
    bool guardaParametros();
    // The operators in list order.
    QStringList operadores() const;

    QLineEdit *Edit1 = nullptr; // log name
    QLineEdit *Edit2 = nullptr; // "Municipio"
    QLineEdit *Edit3 = nullptr; // station callsign
    QLineEdit *Edit4 = nullptr; // hidden special multiplier callsign
    QLineEdit *Edit5 = nullptr; // exchange
    QListWidget *ListBox1 = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;
    QComboBox *ComboBox1 = nullptr; // "Concurso"
    QComboBox *ComboBox2 = nullptr; // "Puntos EA"
    QComboBox *ComboBox3 = nullptr; // "Puntos DX"
    QComboBox *ComboBox4 = nullptr; // "Multip. DX"
    QComboBox *ComboBox5 = nullptr; // "Mu.Matrícula"
    QComboBox *ComboBox6 = nullptr; // hidden points of the special callsign
    QComboBox *ComboBox7 = nullptr; // "Multip. EA"
    QCheckBox *CheckBox1 = nullptr; // "Multi-Operador"
    QCheckBox *CheckBox2 = nullptr; // "Multi-Banda"
    QCheckBox *CheckBox3 = nullptr; // "Multi-Distritos"
    QCheckBox *CheckBox4 = nullptr; // "Multi-Distritos EA"
    QCheckBox *CheckBox5 = nullptr; // "Numeral"
    QPushButton *SpeedButton1 = nullptr;
    QPushButton *SpeedButton2 = nullptr;
    QPushButton *SpeedButton4 = nullptr;
    QPushButton *SpeedButton5 = nullptr;
    TMemo *Memo1 = nullptr; // the open log book's parameters file
    TMemo *Memo2 = nullptr; // contest file being read
    TMemo *Memo3 = nullptr; // contest file being written
    QLabel *Label6 = nullptr; // path of Memo1's file; "---" = none

    int limpio = 0;
    int importar = 0;
    int operador = 0;
    int banda = 0;
    int distritos = 0;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildUi();
    // Contest controls enabled by the contest switch.
    void enableContestControls(bool on);
};

extern TForm4 *Form4;

// Replaces a selector's items and selects one.
void fillSelector(QComboBox *selector, const QStringList &items, int selected);
