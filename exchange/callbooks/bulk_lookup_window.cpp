#include "exchange/callbooks/bulk_lookup_window.h"
#include "exchange/callbooks/bulk_lookup.h"
#include "exchange/callbooks/callbook_sessions.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

TForm47 *Form47 = nullptr;

TForm47::TForm47(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    Form47 = this;
    setWindowTitle("Importando");
    auto *layout = new QVBoxLayout(this);
    Label1 = new QLabel("Procesando espere...", this);
    layout->addWidget(Label1);
    ProgressBar1 = new QProgressBar(this);
    layout->addWidget(ProgressBar1);
    Label2 = new QLabel(QString::fromUtf8("Si el proceso no avanza compruebe su conexión a Internet."), this);
    layout->addWidget(Label2);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Nothing else may change the log while it is filled.
    setWindowModality(Qt::ApplicationModal);
}

TForm47::~TForm47()
{
    if (Form47 == this)
        Form47 = nullptr;
}

void TForm47::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (parentWidget())
        move(parentWidget()->geometry().center() - rect().center());
    if (!event->spontaneous())
        FormShow();
}

// The lookup cannot be stopped once it has begun.
void TForm47::closeEvent(QCloseEvent *event)
{
    if (m_lookup)
        event->ignore();
    else
        QWidget::closeEvent(event);
}

void TForm47::FormShow()
{
    if (m_lookup)
        return;
    // After the window has been painted.
    QTimer::singleShot(0, this, [this] { descargas(); });
}

void TForm47::descargas()
{
    if (m_lookup)
        return;
    if (!Callbooks) {
        close();
        return;
    }
    auto *lookup = new BulkLookup(log, Callbooks, muestraLocator, this);
    m_lookup = lookup;
    ProgressBar1->setRange(0, lookup->count());
    ProgressBar1->setValue(0);
    connect(lookup, &BulkLookup::progress, ProgressBar1, &QProgressBar::setValue);
    connect(lookup, &BulkLookup::finished, this, [this, lookup] {
        lookup->deleteLater();
        m_lookup = nullptr;
        close();
    });
    lookup->start();
}
