#pragma once
#include <QDialog>
#include <functional>
#include <memory>

class QComboBox;
class QPushButton;
class RigSetupDialog;
class SerialLine;
class SerialPtt;
class TRadioGroup;

// "Transceptor": how the digital-mode window keys the transmitter (the radio's
// VOX, a control line of a serial port, or CAT through the rig panel's client).
class TForm12 : public QDialog
{
    Q_OBJECT
public:
    explicit TForm12(QWidget *parent = nullptr);
    ~TForm12() override;

    TRadioGroup *RadioGroup1 = nullptr; // "Vox", "Puerto Serie", "CAT "
    QComboBox *ComboBox1 = nullptr;     // serial device; the last item is empty
    QComboBox *ComboBox2 = nullptr;     // "DTR", "RTS"
    QPushButton *Button1 = nullptr;     // "Aceptar"
    QPushButton *Button2 = nullptr;     // "Cancelar"
    QPushButton *Button3 = nullptr;     // "Configurar CAT"

    // "Aceptar": stores the choice and closes the keying port.
    void Button1Click();
    // "Cancelar": back to the stored choice.
    void Button2Click();
    // "Configurar CAT": which rig Hamlib drives.
    void Button3Click();
    // The menus' "Configurar CAT" and "Configuración".
    void abre();

    // Keys (true) or unkeys the transmitter by the stored choice. done hears
    // false when that failed (the reason was shown): a failed key leaves the
    // station in receive, a failed unkey is not receive. Vox and the serial
    // port answer at once, CAT once the rig has answered; CAT keys only a
    // connected rig.
    void teclea(bool transmitir, std::function<void(bool bien)> done = {});
    // The serial driver keying goes through.
    void usaPuertoSerie(std::unique_ptr<SerialLine> line);
    SerialPtt *puertoSerie() const { return m_serie.get(); }

public slots:
    void reject() override;

private:
    void buildUi();
    // Reads the three settings into the controls.
    void lee();
    // The system's serial devices, the device given (even when absent) and the empty item.
    void listaPuertos(const QString &elegido);
    std::unique_ptr<SerialPtt> m_serie;
    RigSetupDialog *m_configuracion = nullptr;
};

extern TForm12 *Form12;
