#pragma once
#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

// "Configurar CAT": which rig Hamlib drives (RigModel, RigPort, RigSpeed).
class RigSetupDialog : public QDialog
{
    Q_OBJECT
public:
    explicit RigSetupDialog(QWidget *parent = nullptr);

    QComboBox *Model = nullptr;
    QLineEdit *Port = nullptr;
    QComboBox *Speed = nullptr; // empty: the model's default
    QPushButton *Aceptar = nullptr;
    QPushButton *Cancelar = nullptr;

    // Fills the boxes from the settings (before each show).
    void load();
    // Stores the three settings and closes.
    void AceptarClick();
};
