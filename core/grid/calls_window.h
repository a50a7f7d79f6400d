#pragma once
#include <QDialog>

class LogBook;
class TStringGrid;

// The QSOs of one call, opened from the search list: date, UTC, band, mode
// and the log row (a nearly invisible sixth column).
class TForm17 : public QDialog
{
    Q_OBJECT
public:
    explicit TForm17(QWidget *parent = nullptr);

    // The open log book, handed over at start.
    LogBook *libro = nullptr;

    // Lists every QSO row whose call equals `call` exactly and shows the window.
    void muestraQSOs(const QString &call);
    // Selects the listed QSO in the log when that row still holds its call.
    void StringGrid1DblClick();

    TStringGrid *StringGrid1 = nullptr;

private:
    void buildUi();
};

extern TForm17 *Form17;
