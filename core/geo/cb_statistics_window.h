#pragma once
#include <QDialog>

class GridModel;
class QPushButton;
class TStringGrid;

// "Estadísticas CB27": every CB-27 division with its worked or confirmed
// status in the open log, and the two totals.
class TForm35 : public QDialog
{
    Q_OBJECT
public:
    explicit TForm35(QWidget *parent = nullptr);

    // The open log book's cells, handed over at start.
    const GridModel *log = nullptr;

    TStringGrid *StringGrid1 = nullptr; // number, country, status
    QPushButton *Button1 = nullptr;     // "Actualizar"

    // Recounts the statuses from the log grid and shows the totals.
    void Button1Click();

private:
    void buildUi();
};

extern TForm35 *Form35;
