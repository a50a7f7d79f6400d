#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;

// "Acceso a eQSL": the eQSL user, password and default card message. The
// upload and the eQSL panel read the account from these boxes.
class TForm25 : public QDialog
{
    Q_OBJECT
public:
    explicit TForm25(QWidget *parent = nullptr);

    void FormCreate();
    void SpeedButton1Click(); // "&Cerrar"
    void SpeedButton2Click(); // "&Guardar"

    QLineEdit *Edit1 = nullptr; // "Indicativo de Acceso"
    QLineEdit *Edit2 = nullptr; // "Contraseña", masked
    QLineEdit *Edit3 = nullptr; // "Comentario por defecto en eQSL"
    QPushButton *SpeedButton1 = nullptr;
    QPushButton *SpeedButton2 = nullptr;
};

extern TForm25 *Form25;

// The account as the eQSL boxes are saved: settings, store and the windows
// that show it.
void guardaCuentaEqsl(const QString &user, const QString &password, const QString &comment);
