#pragma once
#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

// "Información de la Estación": the station's own data in config.ini. Its
// creation loads the fields and, while callsign, name or locator are missing,
// holds the start in a modal show until they are saved.
class TForm3 : public QDialog
{
    Q_OBJECT
public:
    explicit TForm3(QWidget *parent = nullptr);

    QLineEdit *Edit1 = nullptr;  // Name
    QLineEdit *Edit2 = nullptr;  // Callsign
    QLineEdit *Edit3 = nullptr;  // Address
    QLineEdit *Edit4 = nullptr;  // ZIP
    QLineEdit *Edit5 = nullptr;  // State
    QLineEdit *Edit6 = nullptr;  // Country
    QLineEdit *Edit7 = nullptr;  // Locator
    QLineEdit *Edit8 = nullptr;  // Email
    QLineEdit *Edit9 = nullptr;  // Web
    QLineEdit *Edit10 = nullptr; // Transceptor
    QLineEdit *Edit11 = nullptr; // Antena
    QLineEdit *Edit12 = nullptr; // Microfono
    QLineEdit *Edit13 = nullptr; // Latitud, from the locator
    QLineEdit *Edit14 = nullptr; // Longitud, from the locator
    QLineEdit *Edit15 = nullptr; // Comentario
    QCheckBox *CheckBox1 = nullptr; // Mantener
    QPushButton *BitBtn1 = nullptr; // "&Guardar"
    QPushButton *BitBtn2 = nullptr; // "&Cancelar", hidden

    // Fills every field from its key.
    void BitBtn2Click();
    // Refills the position from a locator of 4 or 6 characters.
    void Edit7Exit();
    // Checks, stores the keys and closes when the locator is right.
    void BitBtn1Click();

public slots:
    // Only "&Guardar" closes the window.
    void reject() override;

protected:
    // The window has no close box; where the window manager draws one all the
    // same, it works as "&Guardar".
    void closeEvent(QCloseEvent *event) override;

private:
    void buildUi();
    void comprobarDatosAlInicio();
    // False when the locator has no position (the fields stay empty).
    bool posicionDesdeLocator();
    bool m_guardando = false;
};

extern TForm3 *Form3;
