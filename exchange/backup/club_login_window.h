#pragma once
#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class TMemo;
class TStatusBar;

// "Acceso Remoto KJZ": the member's login to the club's server.
class TForm21 : public QDialog
{
    Q_OBJECT
public:
    explicit TForm21(QWidget *parent = nullptr);

    // Handed over at start: the status bar (panel 0 tells the connection) and
    // who keeps whether the club's server was reached.
    TStatusBar *estado = nullptr;
    std::function<void(bool)> conectado;

    void FormShow();
    void FormCloseQuery();
    void SpeedButton1Click(); // "&Conectar"
    void SpeedButton2Click(); // "&Cancelar"
    // Writes a login's reply into Memo1; a text other than the one it holds is handled.
    void ponRespuesta(const QString &texto);
    void Memo1Change();
    // The reply's three checks on what Memo1 holds now.
    void entrada();

    QLineEdit *Edit1 = nullptr; // "Nombre de Usuario", upper case
    QLineEdit *Edit2 = nullptr; // "Contraseña", masked
    QPushButton *SpeedButton1 = nullptr;
    QPushButton *SpeedButton2 = nullptr;
    QLabel *Label6 = nullptr;   // status line
    TMemo *Memo1 = nullptr;     // hidden: the login's reply

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // The settings into the boxes.
    void cargaCuenta();
    int m_loadGeneration = 0;
    // The store answered or the operator typed: the box holds the password.
    bool m_passwordKnown = false;
};

extern TForm21 *Form21;
