#pragma once
#include <QDialog>
#include <QList>

class QCheckBox;
class QPushButton;

// "Bandas": first step of the contest export, the bands of the contest.
class TForm48 : public QDialog
{
    Q_OBJECT
public:
    explicit TForm48(QWidget *parent = nullptr);
    void FormShow();
    void Button1Click(); // "Seguir >>"
    void Button2Click(); // "Cancelar"

    QList<QCheckBox *> CheckBoxes; // CheckBox1 ... CheckBox21
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
};

// "Modo": second step, the modes; writes the contest file.
class TForm49 : public QDialog
{
    Q_OBJECT
public:
    explicit TForm49(QWidget *parent = nullptr);
    void FormShow();
    void Button1Click(); // "Aceptar"
    void Button2Click(); // "Cancelar"

    QList<QCheckBox *> CheckBoxes; // CheckBox1 ... CheckBox10
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;
    int estos = 0; // bands chosen in the first step

protected:
    void showEvent(QShowEvent *event) override;
};

extern TForm48 *Form48;
extern TForm49 *Form49;
