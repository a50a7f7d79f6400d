#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// "Locator Calculator 1.0": locator and coordinates of two points, with the
// distance and azimuth from point 1 to point 2.
class TForm54 : public QDialog
{
    Q_OBJECT
public:
    explicit TForm54(QWidget *parent = nullptr);

    QLineEdit *Edit1 = nullptr; // "Latitud 1:"
    QLineEdit *Edit2 = nullptr; // "Longitud 1:"
    QLineEdit *Edit3 = nullptr; // locator of point 1
    QLineEdit *Edit4 = nullptr; // "Latitud 2:"
    QLineEdit *Edit5 = nullptr; // "Longitud 2:"
    QLineEdit *Edit6 = nullptr; // locator of point 2
    QLabel *Label8 = nullptr;   // distance
    QLabel *Label9 = nullptr;   // azimuth
    QPushButton *Button1 = nullptr; // "Locator", point 1
    QPushButton *Button2 = nullptr; // "Coordenadas", point 1
    QPushButton *Button3 = nullptr; // "Cerrar"
    QPushButton *Button4 = nullptr; // "Locator", point 2
    QPushButton *Button5 = nullptr; // "Coordenadas", point 2

    void FormShow();
    void Button1Click();
    void Button2Click();
    void Button4Click();
    void Button5Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildUi();
    void locatorDesdeCoordenadas(QLineEdit *lat, QLineEdit *lon, QLineEdit *locator);
    void coordenadasDesdeLocator(QLineEdit *lat, QLineEdit *lon, QLineEdit *locator);
    void actualizarResultados();
};

extern TForm54 *Form54;
