#pragma once
#include <QWidget>

class QLabel;

// The wait window shown while the program logs in to outside services: no
// border, busy cursor, centred on the main window.
class TForm43 : public QWidget
{
    Q_OBJECT
public:
    explicit TForm43(QWidget *parent = nullptr);
    ~TForm43() override;
    // Shows and paints it at once, centred on its parent window.
    void showNow();

    QLabel *Label1 = nullptr;
    QLabel *Image1 = nullptr;
};

extern TForm43 *Form43;
