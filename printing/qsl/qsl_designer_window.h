#pragma once
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TMemo;

// "Configuración PrintQSL": the QSL card layout lives in these controls; each
// one moves, sizes or fills its element of the preview at once.
class TForm44 : public QWidget
{
    Q_OBJECT
public:
    explicit TForm44(QWidget *parent = nullptr);
    ~TForm44() override;

    // Positions (Top, Left), font sizes, widths, offsets and texts. There is no Edit27.
    QLineEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr, *Edit4 = nullptr, *Edit5 = nullptr,
              *Edit6 = nullptr, *Edit7 = nullptr, *Edit8 = nullptr, *Edit9 = nullptr, *Edit10 = nullptr,
              *Edit11 = nullptr, *Edit12 = nullptr, *Edit13 = nullptr, *Edit14 = nullptr, *Edit15 = nullptr,
              *Edit16 = nullptr, *Edit17 = nullptr, *Edit18 = nullptr, *Edit19 = nullptr, *Edit20 = nullptr,
              *Edit21 = nullptr, *Edit22 = nullptr, *Edit23 = nullptr, *Edit24 = nullptr, *Edit25 = nullptr,
              *Edit26 = nullptr, *Edit28 = nullptr, *Edit29 = nullptr, *Edit30 = nullptr, *Edit31 = nullptr,
              *Edit32 = nullptr, *Edit33 = nullptr, *Edit34 = nullptr, *Edit35 = nullptr, *Edit36 = nullptr,
              *Edit37 = nullptr, *Edit38 = nullptr, *Edit39 = nullptr, *Edit40 = nullptr, *Edit41 = nullptr,
              *Edit42 = nullptr, *Edit43 = nullptr, *Edit44 = nullptr, *Edit45 = nullptr, *Edit46 = nullptr,
              *Edit47 = nullptr;
    // Shown: the twelve rows, bold (13), Checker (14), the free fields (15-17), eQSL (18).
    QCheckBox *CheckBox1 = nullptr, *CheckBox2 = nullptr, *CheckBox3 = nullptr, *CheckBox4 = nullptr,
              *CheckBox5 = nullptr, *CheckBox6 = nullptr, *CheckBox7 = nullptr, *CheckBox8 = nullptr,
              *CheckBox9 = nullptr, *CheckBox10 = nullptr, *CheckBox11 = nullptr, *CheckBox12 = nullptr,
              *CheckBox13 = nullptr, *CheckBox14 = nullptr, *CheckBox15 = nullptr, *CheckBox16 = nullptr,
              *CheckBox17 = nullptr, *CheckBox18 = nullptr;
    QComboBox *ComboBox1 = nullptr; // font
    QComboBox *ComboBox2 = nullptr; // card size
    QComboBox *ComboBox3 = nullptr; // colour
    QPushButton *Button1 = nullptr; // "Guardar"
    QPushButton *Button2 = nullptr; // "Importar"
    QPushButton *Button3 = nullptr; // "Cerrar"
    QPushButton *Button4 = nullptr; // "Seleccionar"
    QPushButton *Button5 = nullptr; // "Vista Previa"
    QPushButton *Button6 = nullptr; // "Imprimir"
    QPushButton *Button7 = nullptr; // "?"
    QLabel *Label19 = nullptr;      // the chosen picture, under "Seleccionada:"
    TMemo *Memo1 = nullptr;         // hidden: every read and write of the layout goes through it
    QString OpenPictureDialog1FileName; // the background picture

    int valor = 0;
    QString resultado;

    // The edit of that number (1-47, no 27).
    QLineEdit *edit(int n) const { return m_edits[size_t(n)]; }
    QCheckBox *checkBox(int n) const { return m_checks[size_t(n)]; }

    void FormShow();
    bool FormCloseQuery();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Button7Click();
    void ComboBox1Change();
    void ComboBox2Change();
    void ComboBox3Change();
    void CheckBox18Click();
    void FormClick();
    void FormMouseMove();
    void PrinterSetupDialog1Show();

    // The four families, by the edit's or check box's number.
    void EditKeyDown(int n, int key);
    void EditExit(int n);
    void EditChange(int n);
    void CheckBoxMouseUp(int n);
    // The free field's keyword step (field 1-3).
    void pasoCampoLibre(int field);

    // Is the address plausible enough to send to?
    bool ValidarEmailSimple(const QString &text) const;

    // Lines 0-73 from the controls, with that many full stops on lines 37 and 38.
    QStringList lineasDiseno(int dots37, int dots38) const;
    // Writes the first `count` lines to the layout file; reports a failure.
    bool escribeDiseno(int count, int dots37, int dots38);
    // Applies lines 0-36 and 39-68 (the valid ones).
    void aplicaLineas(const QStringList &lines, bool fillIns);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    void connectHandlers();
    // Sets the preview element of a row from its two edits; false when one is not a number.
    bool colocaElemento(int element, int topEdit, int leftEdit);
    void muestraPrevia();
    void cierraPrevia();
    void eqslBloquea(bool on);

    std::array<QLineEdit *, 48> m_edits{};
    std::array<QCheckBox *, 19> m_checks{};
    QObject *m_mouseUp = nullptr; // the check box a mouse button was just released over
};

extern TForm44 *Form44;
