#pragma once
#include <QWidget>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class TMemo;

// "Panel de Control de Promoción de la Radio": seven macro buttons that put
// their expanded text on the big screen, and the editing of the macros.
class TForm8 : public QWidget
{
    Q_OBJECT
public:
    explicit TForm8(QWidget *parent = nullptr);
    ~TForm8() override;

    QPushButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr, *Button4 = nullptr;
    QPushButton *Button5 = nullptr, *Button6 = nullptr, *Button7 = nullptr;
    QPushButton *Button8 = nullptr;  // "Guardar"
    QPushButton *Button9 = nullptr;  // "Abrir"
    QPushButton *Button10 = nullptr; // "Ayuda"
    QPushButton *Button11 = nullptr; // "Config."
    // Macro texts of the seven buttons.
    QLineEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr, *Edit4 = nullptr;
    QLineEdit *Edit5 = nullptr, *Edit6 = nullptr, *Edit7 = nullptr;
    // Captions of the seven buttons.
    QLineEdit *Edit8 = nullptr, *Edit9 = nullptr, *Edit10 = nullptr, *Edit11 = nullptr;
    QLineEdit *Edit12 = nullptr, *Edit13 = nullptr, *Edit14 = nullptr;
    TMemo *Memo1 = nullptr; // the file buffer (hidden)

    void FormCreate();
    // Button n (1 to 7): its macro on the big screen.
    void macroClick(int n);
    void Button8Click();
    void Button9Click();
    void Button10Click();
    void Button11Click();

    static constexpr int kAnchoBotones = 135;
    static constexpr int kAnchoEdicion = 742;

private:
    void buildUi();
    void aplicaTitulos();
    std::array<QLineEdit *, 14> cajas() const;
    std::array<QPushButton *, 7> botones() const;
};

extern TForm8 *Form8;
