#include "core/logbook/log_book_chooser.h"

#include "app/main_window.h"
#include "core/logbook/log_book_file.h"
#include "core/logbook/log_book_window.h"
#include "exchange/backup/club_login_window.h"
#include "exchange/backup/club_server.h"
#include "exchange/callbooks/external_services_window.h"
#include "platform/dialogs.h"
#include "platform/guard.h"
#include "platform/memo.h"
#include "platform/status_bar.h"
#include "platform/tray_icon.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

TForm19 *Form19 = nullptr;

TForm19::TForm19(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    Form19 = this;
    setWindowTitle("Abrir Libro de Guardia");
    auto *layout = new QHBoxLayout(this);
    ListBox1 = new QListWidget(this);
    layout->addWidget(ListBox1, 1);
    auto *buttons = new QVBoxLayout;
    SpeedButton1 = new QPushButton("&Abrir Log", this);
    SpeedButton3 = new QPushButton("C&rear nuevo log", this);
    SpeedButton2 = new QPushButton("&Eliminar", this);
    SpeedButton2->setStyleSheet("color: red;");
    Button2 = new QPushButton("Importa Nube", this);
    Button3 = new QPushButton("Importa PC", this);
    for (QPushButton *b : {SpeedButton1, SpeedButton3, SpeedButton2, Button2, Button3}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    layout->addLayout(buttons);
    TrayIcon1 = new TTrayIcon(this);
    Timer1 = new QTimer(this);
    Timer1->setInterval(5000);

    onEvent(ListBox1, &QListWidget::itemClicked, this, [this] { ListBox1Click(); });
    // The list focused with no selection already has a current row: a
    // selection made by keyboard then changes no current row.
    onEvent(ListBox1, &QListWidget::itemSelectionChanged, this, [this] { ListBox1Click(); });
    onEvent(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { ListBox1DblClick(); });
    onEvent(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    onEvent(SpeedButton3, &QPushButton::clicked, this, [this] { SpeedButton3Click(); });
    onEvent(SpeedButton2, &QPushButton::clicked, this, [this] { SpeedButton2Click(); });
    onEvent(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    onEvent(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    onEvent(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    setFixedSize(460, 300);
}

void TForm19::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TForm19::closeEvent(QCloseEvent *event)
{
    FormCloseQuery();
    event->accept();
}

void TForm19::FormShow()
{
    if (parentWidget())
        move(parentWidget()->geometry().center() - rect().center());
    unsetCursor();
    ListBox1->unsetCursor();
    SpeedButton1->setEnabled(false);
    listaLogs();
}

void TForm19::listaLogs()
{
    ListBox1->clear();
    const QDir dir(logbook::logsFolder());
    ListBox1->addItems(dir.entryList({"*.zqe"}, QDir::Files, QDir::Name));
}

QString TForm19::selected() const
{
    const QListWidgetItem *item = ListBox1->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

void TForm19::ListBox1Click()
{
    if (!selected().isEmpty())
        SpeedButton1->setEnabled(true);
}

void TForm19::ListBox1DblClick()
{
    if (!selected().isEmpty())
        SpeedButton1->click();
}

void TForm19::SpeedButton1Click()
{
    const QString entry = selected();
    if (entry.isEmpty())
        return;
    setCursor(Qt::WaitCursor);
    ListBox1->setCursor(Qt::WaitCursor);
    SpeedButton1->setCursor(Qt::WaitCursor);
    const QString path = logbook::listedParametersPath(entry);
    const bool opened = !path.isEmpty() && Form1->abreLibro(path);
    unsetCursor();
    ListBox1->unsetCursor();
    SpeedButton1->unsetCursor();
    if (path.isEmpty())
        Dialogs::showMessage("No se ha podido abrir el log " + entry + QString::fromUtf8(": el nombre no es válido."));
    if (!opened)
        return;
    // Opening a log book here ends LAN sharing; as master, the slaves are told first.
    Form1->despideEsclavos();
    FormCloseQuery();
    done(QDialog::Accepted);
}

void TForm19::SpeedButton3Click()
{
    Form4->limpio = 0;
    Form4->Label6->setText("---");
    Form4->Edit1->clear();
    Form4->Edit2->clear();
    Form4->Edit3->clear();
    Dialogs::showModal(Form4);
}

void TForm19::SpeedButton2Click()
{
    const QString entry = selected();
    if (entry.isEmpty()) {
        Dialogs::showMessage("Antes selecciona un log...");
        return;
    }
    const QString path = logbook::listedParametersPath(entry);
    // The open log book's file may carry another name in its first line.
    if (entry == Form1->Label49->text() + ".zqe" || (!path.isEmpty() && path == Form4->Label6->text())) {
        Dialogs::showMessage("No puedes eliminar el log porque lo estas utilizando...");
        return;
    }
    if (path.isEmpty()) {
        Dialogs::showMessage("No se ha podido eliminar el log " + entry + QString::fromUtf8(": el nombre no es válido."));
        return;
    }
    if (!Dialogs::askYesNo(QString::fromUtf8("Estas a punto de eliminar un log, ¿seguro que deseas continuar?...")))
        return;
    QFile::remove(path);
    QFile::remove(logbook::gridPathOf(path));
    listaLogs();
    SpeedButton1->setEnabled(false);
}

void TForm19::Button2Click()
{
    clubLogin(Form21->Edit1->text(), Form21->Edit2->text(), this, [](const QString &reply) {
        Form21->ponRespuesta(reply);
        if (!clubLoginAccepted(reply))
            return;
        // This login connects as one through the login window does.
        Form1->conexion_kjz = 1;
        Form21->Memo1->SetLines({QStringLiteral("CONECTADO")});
        Form1->StatusBar1->SetPanel(0, "Conectado al KJZ");
        Form42->FormCloseQuery();
        Form1->DescargarCopiaServidor1->trigger();
    });
}

void TForm19::Button3Click()
{
    Form1->RecuperarCopiaSeguridad1->trigger();
}

void TForm19::Timer1Timer()
{
    Timer1->stop();
    TrayIcon1->SetVisible(false);
}

void TForm19::FormCloseQuery()
{
    unsetCursor();
    ListBox1->unsetCursor();
    SpeedButton1->unsetCursor();
    if (!selected().isEmpty())
        Form1->Edit1->setFocus();
}
