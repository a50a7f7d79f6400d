#pragma once
#include <QDialog>

#include <array>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TColorGrid;
class TMemo;

// "Configuración de Macros": captions, texts and colours of the twelve macros
// of the digital-mode window, the automatic CQ interval and the macro set files.
class TForm14 : public QDialog
{
    Q_OBJECT
public:
    explicit TForm14(QWidget *parent = nullptr);
    ~TForm14() override;

    QTabWidget *TabbedNotebook1 = nullptr; // "Botón 1" ... "Botón 12"
    QLineEdit *texto1 = nullptr, *texto2 = nullptr, *texto3 = nullptr, *texto4 = nullptr;
    QLineEdit *texto5 = nullptr, *texto6 = nullptr, *texto7 = nullptr, *texto8 = nullptr;
    QLineEdit *texto9 = nullptr, *texto10 = nullptr, *texto11 = nullptr, *texto12 = nullptr;
    QPlainTextEdit *macro1 = nullptr, *macro2 = nullptr, *macro3 = nullptr, *macro4 = nullptr;
    QPlainTextEdit *macro5 = nullptr, *macro6 = nullptr, *macro7 = nullptr, *macro8 = nullptr;
    QPlainTextEdit *macro9 = nullptr, *macro10 = nullptr, *macro11 = nullptr, *macro12 = nullptr;
    QLineEdit *Edit1 = nullptr; // "AUTO TIME:"
    TColorGrid *ColorGrid1 = nullptr;
    TMemo *cofig = nullptr;     // hidden: the lines of the file read or written
    QPlainTextEdit *Memo1 = nullptr; // help on the tags
    QPushButton *Button1 = nullptr;  // "&Aceptar"
    QPushButton *Button2 = nullptr;  // "&Guardar Macros"
    QPushButton *Button3 = nullptr;  // "&Abrir Macros"

    QLineEdit *texto(int k) const;        // k 1..12
    QPlainTextEdit *macro(int k) const;

    // The grid's colours onto the macro of the page shown (pages 2 to 12), every
    // caption onto its macro button.
    void ponbotones();
    void FormCreate();
    void FormShow();
    void TabbedNotebook1Change();
    void AceptarClick();
    void GuardarClick();
    void AbrirClick();
    void Edit1KeyUp();
    // AUTO TIME as a number; an empty box counts as the design value 10.
    int autoTime() const;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    // Captions and texts from lines 0 to 23 of cofig, as far as it has lines.
    void leeMacros();
    // The 48 lines from the captions, the texts and the window's colours.
    void llenaCofig();
    bool guarda(const QString &ruta);
    std::array<QLineEdit *, 12> m_textos{};
    std::array<QPlainTextEdit *, 12> m_macros{};
};

extern TForm14 *Form14;
