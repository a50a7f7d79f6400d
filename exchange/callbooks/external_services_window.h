#pragma once
#include <QDialog>
#include <functional>

class QGroupBox;
class QLineEdit;
class QPushButton;
class TMemo;
class TStatusBar;

// "Servicios Externos": the club and eQSL accounts, and a login to the
// callbook database. The boxes show the stored accounts when the window opens;
// "Aceptar" saves each group the operator changed.
class TForm42 : public QDialog
{
    Q_OBJECT
public:
    explicit TForm42(QWidget *parent = nullptr);

    // Handed over at start: the status bar (panel 1 tells the lookups'
    // connection) and who keeps whether the club's server was reached.
    TStatusBar *estado = nullptr;
    std::function<void(bool)> conectado;

    void FormShow();
    void Button1Click(); // "Aceptar"
    // The callbook login whose reply goes into Memo1.
    void conecta();
    void Memo1Change();
    void decodifica();
    // Defined by no use: closing asks nothing.
    bool FormCloseQuery() { return true; }

    QGroupBox *GroupBox1 = nullptr; // "Acceso a KJZ"
    QLineEdit *Edit1 = nullptr;     // club user, upper case
    QLineEdit *Edit2 = nullptr;     // club password, masked
    QGroupBox *GroupBox2 = nullptr; // eQSL
    QLineEdit *Edit7 = nullptr;     // eQSL user
    QLineEdit *Edit8 = nullptr;     // eQSL password, masked
    QLineEdit *Edit10 = nullptr;    // default comment
    QGroupBox *GroupBox3 = nullptr; // hidden QRZ.com group
    QLineEdit *Edit3 = nullptr;     // the callbook account's user
    QLineEdit *Edit4 = nullptr;     // its password, masked
    QPushButton *Button1 = nullptr;
    TMemo *Memo1 = nullptr;         // hidden: the login's reply
    int errorconexion = 0;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void setReply(const QString &text);
    // What the boxes showed when the window opened.
    QStringList m_shownKjz;
    QStringList m_shownEqsl;
    int m_showGeneration = 0;
};

extern TForm42 *Form42;
