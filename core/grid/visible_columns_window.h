#pragma once
#include <QDialog>
#include <QList>

class QCheckBox;
class QPushButton;

// "Columnas visibles": one check box per log column; the ticks are kept in
// the settings ColCheck1 .. ColCheck30.
class TForm37 : public QDialog
{
    Q_OBJECT
public:
    explicit TForm37(QWidget *parent = nullptr);

    bool columnaVisible(int column) const;
    void Button1Click(); // "&Guardar"

    QList<QCheckBox *> CheckBox; // columns 0 to 29
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr; // "&Cancelar"

private:
    void buildUi();
};

extern TForm37 *Form37;
