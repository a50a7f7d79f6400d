#pragma once
#include <QDialog>

class QPlainTextEdit;

// "Info": what the designer's free fields take.
class TForm52 : public QDialog
{
    Q_OBJECT
public:
    explicit TForm52(QWidget *parent = nullptr);
    QPlainTextEdit *Memo1 = nullptr;
    // Shown modally.
    void mostrar();
};

extern TForm52 *Form52;
