#pragma once
#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

// What the memory dialog edits: the memory button whose caption it sets and
// the settings key it writes.
struct EdicionMemoria
{
    QPushButton *boton = nullptr;
    QString clave;
};
EdicionMemoria &edicionMemoria();

// "Frecuencia": the frequency of a memory, in kHz.
class TForm39 : public QDialog
{
    Q_OBJECT
public:
    explicit TForm39(QWidget *parent = nullptr);
    ~TForm39() override;

    QLabel *Label1 = nullptr;    // "Introduce frecuencia en KHZ:"
    QLineEdit *Edit1 = nullptr;  // digits only, at most 6
    QPushButton *Button1 = nullptr; // "Aceptar"
    QPushButton *Button2 = nullptr; // "Cancelar"

    void FormShow();
    void Button1Click();
    void Button2Click();
    void FormClose();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int r) override;
};

extern TForm39 *Form39;
