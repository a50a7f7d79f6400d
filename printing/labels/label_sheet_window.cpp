#include "printing/labels/label_sheet_window.h"

#include "platform/dialogs.h"
#include "platform/guard.h"
#include "platform/page_view.h"
#include "platform/paths.h"
#include "platform/rtf/rtf_reader.h"
#include "platform/string_grid.h"
#include "printing/labels/label_queue_window.h"
#include "printing/labels/label_sheet.h"

#include <QAbstractTextDocumentLayout>
#include <QCheckBox>
#include <QFile>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

TForm29 *Form29 = nullptr;

namespace {

// A template element ready to fill: its parsed text, or the logo.
struct Element
{
    LabelElement place;
    std::unique_ptr<QTextDocument> text;
};

LabelValues valuesOf(const QString &rows)
{
    const GridModel *queue = Form28->StringGrid1->Model();
    LabelValues v;
    int last = -1;
    for (const QString &n : rows.split(' ', Qt::SkipEmptyParts)) {
        const int r = n.toInt();
        v.qsos.append({queue->Cells(6, r), queue->Cells(3, r), queue->Cells(4, r), queue->Cells(5, r),
                       queue->Cells(7, r), queue->Cells(8, r)});
        last = r;
    }
    v.own = Form28->Edit2->text();
    v.call = queue->Cells(1, last);
    v.comment = Form28->Edit1->text();
    v.route = queue->Cells(2, last);
    return v;
}

} // namespace

TForm29::TForm29(QWidget *parent) : QDialog(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    Form29 = this;
    setWindowTitle("Documento de etiquetas");
    resize(760, 760);
    auto *layout = new QVBoxLayout(this);
    auto *bar = new QToolBar(this);
    SpeedButton1 = new QToolButton(bar);
    SpeedButton1->setText("&Generar etiquetas");
    bar->addWidget(SpeedButton1);
    SpeedButton2 = new QToolButton(bar);
    SpeedButton2->setText("Imprimir Etiquetas");
    SpeedButton2->setEnabled(false);
    bar->addWidget(SpeedButton2);
    layout->addWidget(bar);
    PrintPreview1 = new TPageView(this);
    PrintPreview1->setDocument(&PrintPreview1doc);
    layout->addWidget(PrintPreview1, 1);
    TabSet1 = new QTabBar(this);
    TabSet1->setShape(QTabBar::RoundedSouth);
    TabSet1->setExpanding(false);
    TabSet1->setUsesScrollButtons(true);
    layout->addWidget(TabSet1);
    Button1 = new QPushButton(this);
    Button1->hide();
    onEvent(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    onEvent(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    onEvent(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    onEvent(TabSet1, &QTabBar::currentChanged, this, [this](int index) { TabSet1Change(index); });
    FormCreate();
}

void TForm29::FormCreate()
{
    Form28->ComboBox1Change();
}

void TForm29::SpeedButton1Click()
{
    Button1Click();
}

bool TForm29::Button1Click()
{
    const LabelModel &model = labelModels()[size_t(Form28->modelo())];
    LabelPlacer placer(model);
    const QString templatePath = programPath(QString::fromUtf8(model.templateFile));
    SpeedButton2->setEnabled(false);
    PrintPreview1doc.clear();
    etiquetas.clear();
    {
        const QSignalBlocker block(TabSet1);
        while (TabSet1->count() > 0)
            TabSet1->removeTab(0);
    }
    const auto stop = [this](const QString &file, const QString &why) {
        PrintPreview1->refresh();
        Dialogs::error("No se pueden generar las etiquetas: " + file + ": " + why);
        return false;
    };

    // Everything is read first, so a bad file stops the run before any page is made.
    std::vector<LabelElement> places;
    QString error;
    if (!readLabelTemplate(templatePath, places, &error))
        return stop(templatePath, error);
    std::vector<Element> elements;
    QImage logo;
    for (const LabelElement &place : places) {
        Element e{place, nullptr};
        if (place.logo) {
            if (logo.isNull() && !logo.load(programPath("etiquetas/logos/personal.bmp"))
                && !logo.load(programPath("etiquetas/logos/_KJZ.bmp")))
                return stop(programPath("etiquetas/logos/_KJZ.bmp"), QString::fromUtf8("no se puede cargar el logotipo"));
        } else {
            const QString path = programPath("etiquetas/" + place.file);
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly))
                return stop(path, f.errorString());
            e.text = std::make_unique<QTextDocument>();
            if (!readRtf(f.readAll(), e.text.get(), &error))
                return stop(path, error);
            e.text->setDocumentMargin(0);
        }
        elements.push_back(std::move(e));
    }

    // The hourglass while the labels are filled; restored however the run ends.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restore = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    PrintPreview1doc.setPaperSize(placer.paper());
    PrintPreview1doc.beginDoc();
    TabSet1->addTab("1");
    const GridModel *groups = Form28->StringGrid2->Model();
    bool first = true;
    bool pendingSheet = false;
    const auto nextPlace = [&] { pendingSheet = placer.advance() || pendingSheet; };
    for (int g = 1; g < groups->RowCount(); ++g) {
        if (first) {
            for (int i = 1; i < Form28->SpinEdit1->value(); ++i)
                nextPlace();
            first = false;
        }
        // A sheet is started only for a label that goes on it, so no blank sheet ends the run.
        if (pendingSheet) {
            PrintPreview1doc.newPage();
            TabSet1->addTab(QString::number(TabSet1->count() + 1));
            TabSet1->setCurrentIndex(TabSet1->count() - 1);
            pendingSheet = false;
        }
        const QRect r = placer.label();
        etiquetas.emplace_back(PrintPreview1doc.pageCount() - 1, r);
        const LabelValues values = valuesOf(groups->Cells(1, g));
        const auto replacements = labelReplacements(values);
        for (const Element &e : elements) {
            const QRectF a(r.left() + e.place.x + 24, r.top() + e.place.y, r.width(), r.height());
            if (e.place.logo) {
                PrintPreview1doc.drawImage(a.topLeft(), logo);
                continue;
            }
            std::shared_ptr<QTextDocument> doc(e.text->clone());
            doc->documentLayout()->setPaintDevice(PageDocument::layoutDevice(PrintPreview1doc.unitsPerMm()));
            for (const auto &[search, value] : replacements)
                RearchAndReplace(doc.get(), search, value);
            doc->setTextWidth(a.width());
            PrintPreview1doc.drawRichText(a, a.intersected(QRectF(r)), doc);
        }
        if (Form28->CheckBox1->isChecked())
            PrintPreview1doc.drawOutline(r);
        nextPlace();
    }
    SpeedButton2->setEnabled(true);
    PrintPreview1->refresh();
    PrintPreview1Change();
    return true;
}

void TForm29::SpeedButton2Click()
{
    const bool a5 = labelModels()[size_t(Form28->modelo())].a5;
    Dialogs::showMessage(a5 ? QString::fromUtf8("Recuerda seleccionar el tamaño del papel A5 en tu impresora...")
                            : QString::fromUtf8("Recuerda seleccionar el tamaño del papel A4 en tu impresora..."));
    QPrinter printer(QPrinter::HighResolution);
    if (!Dialogs::printerSetup(&printer))
        return;
    QString error;
    if (!PrintPreview1doc.print(&printer, "Etiquetas " + indicativoLibro(), &error))
        Dialogs::error("No se han podido imprimir las etiquetas: " + error);
}

void TForm29::TabSet1Change(int index)
{
    PrintPreview1->setCurrentPage(index);
}

void TForm29::PrintPreview1Change()
{
    // Pages are made at once, so nothing waits here and no event runs inside the generator.
    TabSet1Change(TabSet1->currentIndex());
}

void TForm29::FormClose()
{
    PrintPreview1doc.clear();
    etiquetas.clear();
    const QSignalBlocker block(TabSet1);
    while (TabSet1->count() > 0)
        TabSet1->removeTab(0);
    SpeedButton2->setEnabled(false);
    PrintPreview1->refresh();
}

void TForm29::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    if (!isMinimized())
        FormClose();
}
