#pragma once
#include "platform/page_document.h"
#include "printing/listing/log_listing.h"

#include <QDialog>
#include <memory>

class QPushButton;
class QTabBar;
class QTextDocument;
class TPageView;

// "Impimir Log": the log listing in a print preview, a tab per page, and "Print".
class TForm18 : public QDialog
{
    Q_OBJECT
public:
    explicit TForm18(QWidget *parent = nullptr);

    // Lays the listing out into pages of A4 portrait with 10 mm margins.
    void RenderRichEdit();
    void FormShow();
    void PrintPreviewChange();
    void PageNavigatorChange(int index);
    void Button1Click();

    // The hidden rich edit: the listing's rich text.
    std::shared_ptr<QTextDocument> RichEdit1;
    PageDocument document{kListingUnitsPerMm};
    TPageView *PrintPreview = nullptr;
    QTabBar *PageNavigator = nullptr;
    QPushButton *Button1 = nullptr; // "Print"
    // True while pages are being made or printed.
    bool busy = false;

protected:
    void showEvent(QShowEvent *event) override;
};

extern TForm18 *Form18;
