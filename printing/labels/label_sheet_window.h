#pragma once
#include "platform/page_document.h"

#include <QDialog>
#include <QRect>
#include <functional>
#include <vector>

class QPushButton;
class QTabBar;
class QToolButton;
class TPageView;

// "Documento de etiquetas": the label groups of the queue laid out on the
// sheets of the chosen model, one tab per page, and printed.
class TForm29 : public QDialog
{
    Q_OBJECT
public:
    explicit TForm29(QWidget *parent = nullptr);

    // The open log book's station callsign (the print job's title), handed over at start.
    std::function<QString()> indicativoLibro;

    void FormCreate();
    void SpeedButton1Click(); // "&Generar etiquetas"
    // The generator; false (after a message) when a template, element or logo is unusable.
    bool Button1Click();
    void SpeedButton2Click(); // "Imprimir Etiquetas"
    void TabSet1Change(int index);
    void PrintPreview1Change();
    void FormClose();

    PageDocument PrintPreview1doc{10};
    TPageView *PrintPreview1 = nullptr;
    QTabBar *TabSet1 = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QToolButton *SpeedButton2 = nullptr;
    QPushButton *Button1 = nullptr; // hidden
    // Rectangles of the labels placed by the last run, with their page (from 0).
    std::vector<std::pair<int, QRect>> etiquetas;

protected:
    void hideEvent(QHideEvent *event) override;
};

extern TForm29 *Form29;
