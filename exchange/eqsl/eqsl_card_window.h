#pragma once
#include <QByteArray>
#include <QDialog>

class QLabel;
class QMenu;
class QPushButton;

// "Ver eQSL": one card, shown as the picture eQSL sent.
class TForm27 : public QDialog
{
    Q_OBJECT
public:
    explicit TForm27(QWidget *parent = nullptr);

    void FormShow();
    void FormClose();
    void SpeedButton1Click(); // "&Cerrar"
    // The picture's bytes; false when they are no picture.
    bool muestraTarjeta(const QByteArray &bytes);
    void GuardarImagen1Click(); // "Guardar imagen como..."

    QLabel *Image1 = nullptr;
    QPushButton *SpeedButton1 = nullptr;
    QMenu *PopupMenu1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QByteArray m_bytes;
    QByteArray m_format;
};

extern TForm27 *Form27;
