#include "printing/listing/print_log_window.h"

#include "platform/dialogs.h"
#include "platform/guard.h"
#include "platform/page_view.h"
#include "printing/listing/log_listing.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPrinter>
#include <QPushButton>
#include <QTabBar>
#include <QTextDocument>
#include <QVBoxLayout>

TForm18 *Form18 = nullptr;

namespace {
constexpr qreal kPaperWidth = kListingPaperWidth;
constexpr qreal kPaperHeight = kListingPaperHeight;
constexpr qreal kMargin = kListingMargin;
} // namespace

TForm18::TForm18(QWidget *parent) : QDialog(parent)
{
    Form18 = this;
    setWindowTitle("Impimir Log");
    resize(760, 760);
    auto *layout = new QVBoxLayout(this);
    PrintPreview = new TPageView(this);
    PrintPreview->setDocument(&document);
    layout->addWidget(PrintPreview, 1);
    auto *bottom = new QHBoxLayout;
    PageNavigator = new QTabBar(this);
    PageNavigator->setShape(QTabBar::RoundedSouth);
    PageNavigator->setExpanding(false);
    PageNavigator->setUsesScrollButtons(true);
    bottom->addWidget(PageNavigator, 1);
    Button1 = new QPushButton("Print", this);
    bottom->addWidget(Button1);
    layout->addLayout(bottom);
    onEvent(PageNavigator, &QTabBar::currentChanged, this, [this](int index) { PageNavigatorChange(index); });
    onEvent(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    document.setPaperSize({kPaperWidth, kPaperHeight});
}

void TForm18::RenderRichEdit()
{
    busy = true;
    document.setPaperSize({kPaperWidth, kPaperHeight});
    document.beginDoc();
    if (RichEdit1) {
        const QRectF area(kMargin, kMargin, kPaperWidth - 2 * kMargin, kPaperHeight - 2 * kMargin);
        setListingPage(RichEdit1.get());
        const int pages = qMax(RichEdit1->documentLayout()->pageCount(), 1);
        for (int p = 0; p < pages; ++p) {
            if (p > 0)
                document.newPage();
            document.drawRichText(area, area, RichEdit1, p * area.height());
        }
    }
    busy = false;
    PrintPreview->refresh();
    PrintPreviewChange();
}

void TForm18::FormShow()
{
    // White paper and black text whatever the visual style.
    QPalette pal = PrintPreview->palette();
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Text, Qt::black);
    PrintPreview->setPalette(pal);
    PrintPreview->refresh();
}

void TForm18::PrintPreviewChange()
{
    const QSignalBlocker block(PageNavigator);
    while (PageNavigator->count() < document.pageCount())
        PageNavigator->addTab(QString::number(PageNavigator->count() + 1));
    while (PageNavigator->count() > document.pageCount())
        PageNavigator->removeTab(PageNavigator->count() - 1);
    if (PrintPreview->currentPage() >= document.pageCount())
        PrintPreview->setCurrentPage(0);
    PageNavigator->setCurrentIndex(PrintPreview->currentPage());
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TForm18::PageNavigatorChange(int index)
{
    PrintPreview->setCurrentPage(index);
}

void TForm18::Button1Click()
{
    if (busy)
        return;
    QPrinter printer(QPrinter::HighResolution);
    if (!Dialogs::printerSetup(&printer))
        return;
    busy = true;
    QString error;
    const bool ok = document.print(&printer, "Logbook", &error);
    busy = false;
    if (!ok)
        Dialogs::error("No se ha podido imprimir el log: " + error);
}

void TForm18::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}
