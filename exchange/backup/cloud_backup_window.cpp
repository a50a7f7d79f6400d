/*
 * Dialog that lists the member's backups on the club's server, downloads one into the logs folder,
 * or deletes one. The member is whatever Form21's user box holds. Every server action runs
 * readBackupAccount, then a backup:: call whose callback arrives on the user-interface thread, and
 * each ending emits terminado. m_busy refuses a second action while one runs. m_cancel is made
 * fresh by each listing and set on close, so callbacks still pending for a closed window return
 * without touching it.
 */
#include "exchange/backup/cloud_backup_window.h"

#include "core/logbook/log_book_chooser.h"
#include "core/logbook/log_book_file.h"
#include "exchange/backup/backup_names.h"
#include "exchange/backup/club_login_window.h"
#include "exchange/backup/club_server.h"
#include "exchange/backup/cloud_backup.h"
#include "exchange/backup/log_files_in_place.h"
#include "platform/dialogs.h"
#include "platform/guard.h"

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

// Set by the constructor to the dialog built last.
TForm22 *Form22 = nullptr;

TForm22::TForm22(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    Form22 = this;
    setWindowTitle("Copias de Seguridad");
    auto *layout = new QVBoxLayout(this);
    SpeedButton1 = new QPushButton("&Ver Libros de Guardia", this);
    SpeedButton1->setAutoDefault(false);
    layout->addWidget(SpeedButton1);
    auto *captions = new QGridLayout;
    captions->addWidget(new QLabel("Fecha", this), 0, 0);
    captions->addWidget(new QLabel("Hora", this), 0, 1);
    captions->addWidget(new QLabel("Nombre", this), 0, 2);
    captions->setColumnStretch(2, 1);
    layout->addLayout(captions);
    ListBox1 = new QListWidget(this);
    // A custom context menu lets a right click pop PopupMenu1 at the click position.
    ListBox1->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(ListBox1, 1);
    ListBox2 = new QListWidget(this);
    ListBox2->hide();
    layout->addWidget(new QLabel(QString::fromUtf8("Click con el botón derecho del ratón para descargar o borrar..."), this));
    layout->addWidget(new QLabel(QString::fromUtf8("Después de la descarga puede abrirlo desde 'GENERAL->ABRIR/CREAR LOG'."), this));
    Label1 = new QLabel(this);
    Label1->hide();
    layout->addWidget(Label1);
    PopupMenu1 = new QMenu(this);
    Descargar1 = PopupMenu1->addAction("&Descargar Libro de Guardia");
    Borrar1 = PopupMenu1->addAction("&Borrar Libro de Guardia");
    // Starts disconnected, so download and delete stay disabled until a listing succeeds.
    setConnected(false);
    resize(460, 360);

    onEvent(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    onEvent(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { ListBox1DblClick(); });
    onEvent(ListBox1, &QListWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu1->popup(ListBox1->viewport()->mapToGlobal(pos)); });
    onEvent(Descargar1, &QAction::triggered, this, [this] { Descargar1Click(); });
    onEvent(Borrar1, &QAction::triggered, this, [this] { Borrar1Click(); });
}

void TForm22::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

// The refresh of Form19 runs before the cancel flag is set; the close is always accepted.
void TForm22::closeEvent(QCloseEvent *event)
{
    FormCloseQuery();
    FormClose();
    event->accept();
}

// m_connected and the two menu actions always change together; SpeedButton1 is handled by the
// callers.
void TForm22::setConnected(bool connected)
{
    m_connected = connected;
    Descargar1->setEnabled(connected);
    Borrar1->setEnabled(connected);
}

QString TForm22::member() const
{
    // Reads Form21's user box, so Form21 must have been built before any server action.
    return Form21->Edit1->text();
}

QString TForm22::selected() const
{
    const QListWidgetItem *item = ListBox1->currentItem();
    // Empty when there is no current item or it is not selected; callers take empty as nothing to
    // do.
    return item && item->isSelected() ? item->text() : QString();
}

// Centres over the parent, clears the cursor on rejilla (which must have been handed over), and
// lists at once.
void TForm22::FormShow()
{
    if (parentWidget())
        move(parentWidget()->geometry().center() - rect().center());
    rejilla->unsetCursor();
    conecta();
}

void TForm22::SpeedButton1Click()
{
    conecta();
}

void TForm22::conecta()
{
    // A listing, download or delete still running makes this a no-op.
    if (m_busy)
        return;
    // The name is checked before it becomes a folder on the server.
    if (!backup::isSafeMemberName(member())) {
        Dialogs::showMessage("Error: " + QString::fromUtf8("el nombre de usuario no vale como carpeta del servidor."));
        return;
    }
    m_busy = true;
    m_cancel = std::make_shared<std::atomic_bool>(false);
    const backup::Cancel cancel = m_cancel;
    // On failure the actions stay disabled. On success the list is replaced and SpeedButton1 stays
    // disabled until FormClose enables it again.
    readBackupAccount(this, [this, cancel](const FtpAccount &account) {
        backup::listBackups(account, member(), cancel, this,
                            [this, cancel](bool ok, const QString &error, const QStringList &names) {
                                // A window closed meanwhile wants no answer.
                                if (*cancel)
                                    return;
                                m_busy = false;
                                if (!ok) {
                                    setConnected(false);
                                    Dialogs::showMessage("Error: " + error);
                                    emit terminado();
                                    return;
                                }
                                setConnected(true);
                                SpeedButton1->setEnabled(false);
                                ListBox1->clear();
                                ListBox1->addItems(names);
                                emit terminado();
                            });
    });
}

// Clears m_busy first because conecta refuses while busy; a successful delete leaves m_busy set
// until here.
void TForm22::listaCopias()
{
    m_busy = false;
    conecta();
}

void TForm22::ListBox1DblClick()
{
    Descargar1Click();
}

// Needs a selection, a successful listing, no action running, and the user's yes. It uses the
// listing's cancel flag, so closing the window drops the answer.
void TForm22::Descargar1Click()
{
    const QString name = selected();
    if (name.isEmpty() || !m_connected || m_busy)
        return;
    if (!Dialogs::askYesNo(QString::fromUtf8("¿Quieres descargar este fichero? Se sustituirá en caso de existir uno "
                                             "con el mismo nombre...")))
        return;
    Label1->setText("Descargando...");
    Label1->show();
    m_busy = true;
    const backup::Cancel cancel = m_cancel;
    readBackupAccount(this, [this, name, cancel](const FtpAccount &account) {
        backup::downloadBackup(
            account, member(), name, logbook::logsFolder(), cancel, this,
            [this, cancel](bool ok, const QString &error, std::shared_ptr<StagedFiles> files) {
                if (*cancel)
                    return;
                m_busy = false;
                Label1->hide();
                QString why = error;
                // Files are put in place only when the download succeeded; why starts as the
                // download's error, and putLogFilesInPlace may replace it. On success the window
                // closes.
                if (!ok || !putLogFilesInPlace(*files, reabre, &why)) {
                    Dialogs::showMessage("Error: " + why);
                    emit terminado();
                    return;
                }
                Dialogs::showMessage("Archivo descargado correctamente...");
                emit terminado();
                close();
            });
    });
}

// On success m_busy stays set and listaCopias lists again, so terminado then comes from the new
// listing.
void TForm22::Borrar1Click()
{
    const QString name = selected();
    if (name.isEmpty() || !m_connected || m_busy)
        return;
    if (!Dialogs::askYesNo(QString::fromUtf8("¿De verdad quieres borrar esta copia de seguridad?")))
        return;
    m_busy = true;
    const backup::Cancel cancel = m_cancel;
    readBackupAccount(this, [this, name, cancel](const FtpAccount &account) {
        backup::deleteBackup(account, member(), name, cancel, this, [this, cancel](bool ok, const QString &error) {
            if (*cancel)
                return;
            if (!ok) {
                m_busy = false;
                Dialogs::showMessage("Error: " + error);
                emit terminado();
                return;
            }
            listaCopias();
        });
    });
}

void TForm22::FormCloseQuery()
{
    // Form19 may not exist; when it does, its list of logs is refreshed.
    if (Form19)
        Form19->listaLogs();
}

// Setting the flag makes pending callbacks return. Resetting busy, connected and the button lets
// the next show list again.
void TForm22::FormClose()
{
    if (m_cancel)
        m_cancel->store(true);
    m_busy = false;
    setConnected(false);
    SpeedButton1->setEnabled(true);
}
