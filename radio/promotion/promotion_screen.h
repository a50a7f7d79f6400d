#pragma once
#include <QWidget>

class QLabel;
class QPushButton;

// "Pantalla de Promoción de la Radio": one big centred text for the public.
class TForm7 : public QWidget
{
    Q_OBJECT
public:
    explicit TForm7(QWidget *parent = nullptr);
    ~TForm7() override;

    QLabel *Label1 = nullptr;
    QPushButton *SpeedButton1 = nullptr; // background colour
    QPushButton *SpeedButton2 = nullptr; // font

    void SpeedButton1Click();
    void SpeedButton2Click();

protected:
    void showEvent(QShowEvent *event) override;
};

extern TForm7 *Form7;
