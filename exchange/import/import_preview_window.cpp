#include "exchange/import/import_preview_window.h"

#include "platform/guard.h"
#include "platform/radio_group.h"
#include "platform/string_grid.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

ImportPreviewWindow::ImportPreviewWindow(const QString &titulo, const QStringList &cabeceras, QWidget *parent)
    : QWidget(parent, Qt::Window), m_cabeceras(cabeceras)
{
    setWindowTitle(titulo);
    auto *layout = new QVBoxLayout(this);
    auto *panel = new QHBoxLayout;
    auto *botones = new QVBoxLayout;
    SpeedButton1 = new QPushButton("&Cancelar", this);
    SpeedButton2 = new QPushButton("&Importar Contactos seleccionados", this);
    botones->addWidget(SpeedButton1);
    botones->addWidget(SpeedButton2);
    panel->addLayout(botones);
    auto *textos = new QVBoxLayout;
    Label1 = new QLabel("Doble clic para seleccionar o no contacto a importar...", this);
    QFont cursiva = Label1->font();
    cursiva.setItalic(true);
    Label1->setFont(cursiva);
    Label2 = new QLabel(this);
    QPalette verde = Label2->palette();
    verde.setColor(QPalette::WindowText, Qt::darkGreen);
    Label2->setPalette(verde);
    Label2->hide();
    textos->addWidget(Label1);
    textos->addWidget(Label2);
    panel->addLayout(textos, 1);
    RadioGroup1 = new TRadioGroup("Seleccionar", {"Todos", "Ninguno"}, 2, this);
    panel->addWidget(RadioGroup1);
    auto *duplicados = new QGroupBox("Duplicados", this);
    auto *dl = new QVBoxLayout(duplicados);
    CheckBox1 = new QCheckBox("No Importar", duplicados);
    CheckBox1->setChecked(true);
    dl->addWidget(CheckBox1);
    panel->addWidget(duplicados);
    layout->addLayout(panel);
    StringGrid1 = new TStringGrid(this, int(cabeceras.size()), 2);
    layout->addWidget(StringGrid1, 1);
    limpiaimporta();
    resize(1100, 600);

    onEvent(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    onEvent(SpeedButton2, &QPushButton::clicked, this, [this] { SpeedButton2Click(); });
    onEvent(RadioGroup1, &TRadioGroup::Click, this, [this] { RadioGroup1Click(); });
    onEvent(StringGrid1, &TStringGrid::DblClick, this, [this] { StringGrid1DblClick(); });
}

void ImportPreviewWindow::limpiaimporta()
{
    GridModel *m = StringGrid1->Model();
    m->BeginUpdate();
    m->SetRowCount(2);
    m->ClearCells();
    for (int c = 0; c < m_cabeceras.size(); ++c)
        m->SetCells(c, 0, m_cabeceras[c]);
    m->EndUpdate();
}

void ImportPreviewWindow::ponFilas(const GridModel &filas)
{
    GridModel *m = StringGrid1->Model();
    m->BeginUpdate();
    m->SetRowCount(filas.RowCount() + 2);
    m->PutRows(1, filas.TakeSnapshot());
    m->SetRowCells(filas.RowCount() + 1, QStringList());
    m->EndUpdate();
}

void ImportPreviewWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void ImportPreviewWindow::closeEvent(QCloseEvent *event)
{
    FormCloseQuery();
    event->accept();
    FormClose();
}

void ImportPreviewWindow::FormShow()
{
    Label2->setText("Se han encontrado " + QString::number(StringGrid1->RowCount() - 2) + " QSOs.");
    Label2->show();
    RadioGroup1->SetItemIndex(0);
    CheckBox1->setChecked(true);
}

void ImportPreviewWindow::RadioGroup1Click()
{
    const QString marca = RadioGroup1->ItemIndex() == 0 ? QStringLiteral("SI") : QStringLiteral("NO");
    GridModel *m = StringGrid1->Model();
    m->BeginUpdate();
    for (int r = 1; r < m->RowCount() - 1; ++r)
        if (m->CellView(0, r) != marca)
            m->SetCells(0, r, marca);
    m->EndUpdate();
}

void ImportPreviewWindow::StringGrid1DblClick()
{
    const int r = StringGrid1->Row();
    // The spare row after the last record is not a record.
    if (r < 1 || r >= StringGrid1->RowCount() - 1)
        return;
    StringGrid1->SetCells(0, r, StringGrid1->Cells(0, r) == u"SI" ? QStringLiteral("NO") : QStringLiteral("SI"));
}
