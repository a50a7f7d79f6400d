#pragma once
#include <QDialog>

class LanSharing;
class QLineEdit;
class QPushButton;

// "IP": the master's address and the name of the log book it has open.
class TForm50 : public QDialog
{
    Q_OBJECT
public:
    explicit TForm50(QWidget *parent = nullptr);

    // Where the address and log book name go; handed over at start.
    LanSharing *lan = nullptr;

    void FormShow();
    void Button1Click(); // "Aceptar"

    QLineEdit *Edit1 = nullptr; // "Dirección IP del Master:"
    QLineEdit *Edit2 = nullptr; // "Nombre del Log:", upper case
    QPushButton *Button1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
};

extern TForm50 *Form50;
