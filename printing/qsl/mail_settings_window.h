#pragma once
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Configuración Correo": the mail server the QSL cards are sent through.
class TForm55 : public QDialog
{
    Q_OBJECT
public:
    explicit TForm55(QWidget *parent = nullptr);

    QLineEdit *Edit1 = nullptr; // server
    QLineEdit *Edit2 = nullptr; // port
    QLineEdit *Edit3 = nullptr; // address, also the login
    QLineEdit *Edit4 = nullptr; // password, kept in the keyring
    QCheckBox *CheckBox1 = nullptr; // "Recibir una copia  "
    QCheckBox *CheckBox2 = nullptr; // allow a connection without encryption
    QCheckBox *CheckBox3 = nullptr; // show the password
    QPushButton *SpeedButton1 = nullptr; // "&Guardar"
    QPushButton *SpeedButton2 = nullptr; // "&Cerrar"

    void FormShow();
    void SpeedButton1Click();
    void SpeedButton2Click();

    // True once the keyring's password is in Edit4 (or the operator typed one).
    bool passwordReady() const { return m_passwordReady; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_passwordReady = false;
    int m_reading = 0; // which FormShow a password read answers
};

extern TForm55 *Form55;

// Settings keys of the mail; the password lives in the secret store only.
inline constexpr const char *kSmtpHostKey = "SMTP";
inline constexpr const char *kSmtpPortKey = "PuertoSMTP";
inline constexpr const char *kSmtpAddressKey = "CorreoSMTP";
inline constexpr const char *kSmtpPasswordKey = "PasswordSMTP";
inline constexpr const char *kSmtpCopyKey = "RecibirCopiaSMTP";
// "1": a server that offers no STARTTLS on a port other than 465, 587 and 25 gets the mail unencrypted.
inline constexpr const char *kSmtpPlainKey = "SMTPSinCifrar";
