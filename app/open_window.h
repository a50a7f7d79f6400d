#pragma once
#include <QString>
#include <QWidget>

// Created and never shown: its Open asks the desktop to open a document or a
// web address, as the shell's "open" did.
class TForm24 : public QWidget
{
    Q_OBJECT
public:
    explicit TForm24(QWidget *parent = nullptr);
    ~TForm24() override;
    // False when the desktop has nothing to open it with.
    bool Open(const QString &sCommand);
};

extern TForm24 *Form24;
