#include "exchange/backup/backups.h"

#include "core/grid/log_book.h"
#include "core/logbook/log_book_chooser.h"
#include "core/logbook/log_book_file.h"
#include "core/logbook/log_book_window.h"
#include "exchange/backup/backup_names.h"
#include "exchange/backup/cloud_backup.h"
#include "exchange/backup/cloud_backup_window.h"
#include "exchange/backup/club_login_window.h"
#include "exchange/backup/club_server.h"
#include "exchange/backup/log_files_in_place.h"
#include "exchange/backup/zip_backup.h"
#include "platform/background.h"
#include "platform/dialogs.h"
#include "platform/memo.h"
#include "platform/status_bar.h"
#include "platform/string_grid.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>

namespace {
const QString kArchiveFilter = QStringLiteral("Copia de Seguridad KJZ Desktop (*.wdq)|*.wdq");
const QString kNoConnection = QString::fromUtf8("Sin conexión al KJZ...");

} // namespace

Backups::Backups(Window window, QObject *parent) : QObject(parent), m_window(std::move(window))
{
}

// The open log book's grid, as the operator sees it, on disk before a copy
// is taken; false (already told) when it could not be saved.
bool Backups::saveOpenLogBook()
{
    return rutagrd.isEmpty() || m_window.libro->save();
}

void Backups::uploadToClub()
{
    if (m_window.libro->cells().RowCount() <= 2) {
        Dialogs::showMessage("No hay nada que guardar...");
        return;
    }
    if (!m_window.clubConnected()) {
        Dialogs::showMessage(kNoConnection);
        return;
    }
    if (m_uploading)
        return;
    m_uploading = true;
    clubLogin(Form21->Edit1->text(), Form21->Edit2->text(), this, [this](const QString &reply) {
        Form21->ponRespuesta(reply);
        if (!clubLoginAccepted(reply)) {
            m_uploading = false;
            Dialogs::showMessage(kNoConnection);
            return;
        }
        Form21->Memo1->SetLines({QStringLiteral("CONECTADO")});
        m_window.status->SetPanel(0, "Conectado al KJZ");
        const QString member = Form21->Edit1->text();
        if (!backup::isSafeMemberName(member)) {
            m_uploading = false;
            Dialogs::showMessage("Error: " + QString::fromUtf8("el nombre de usuario no vale como carpeta del servidor."));
            return;
        }
        if (!saveOpenLogBook()) {
            m_uploading = false;
            return;
        }
        const QString parameters = Form4->Label6->text();
        const QString grid = rutagrd;
        const QString stamp = backup::stamp(backup::now());
        readBackupAccount(this, [member, parameters, grid, stamp, this](const FtpAccount &account) {
            backup::uploadLogBook(account, member, stamp, grid, parameters,
                                  std::make_shared<std::atomic_bool>(false), this,
                                  [this](bool ok, const QString &error) {
                                      m_uploading = false;
                                      if (!ok) {
                                          Dialogs::showMessage("Error: " + error);
                                          return;
                                      }
                                      Dialogs::showMessage("Copia de Seguridad Creada correctamente...");
                                  });
        });
    });
}

void Backups::downloadFromClub()
{
    if (!m_window.clubConnected()) {
        Dialogs::showMessage(kNoConnection);
        m_window.libro->grid()->unsetCursor();
        return;
    }
    m_window.libro->grid()->setCursor(Qt::WaitCursor);
    clubLogin(Form21->Edit1->text(), Form21->Edit2->text(), this, [this](const QString &reply) {
        Form21->ponRespuesta(reply);
        if (!clubLoginAccepted(reply)) {
            m_window.libro->grid()->unsetCursor();
            return;
        }
        Form21->Memo1->SetLines({QStringLiteral("CONECTADO")});
        m_window.status->SetPanel(0, "Conectado al KJZ");
        Dialogs::showModal(Form22);
    });
}

void Backups::createArchive()
{
    const QString path = Dialogs::saveFile("Guardar Copia de Seguridad", kArchiveFilter, "wdq",
                                           backup::defaultArchiveName(backup::now()));
    if (path.isEmpty())
        return;
    if (!saveOpenLogBook())
        return;
    auto error = std::make_shared<QString>();
    auto ok = std::make_shared<bool>(false);
    const QString logs = logbook::logsFolder();
    runInBackground(
        this, [logs, path, error, ok] { *ok = backup::createArchive(logs, path, error.get()); },
        [error, ok] {
            if (*ok)
                Dialogs::showMessage("Creada Copia de Seguridad de todos los libros de guardia");
            else
                Dialogs::error(QString::fromUtf8("No se ha podido crear la Copia de Seguridad: ") + *error);
        });
}

void Backups::restoreArchive()
{
    const QString path = Dialogs::openFile("Abrir Copia de Segurar Guardada en Disco", kArchiveFilter, "wdq");
    if (path.isEmpty())
        return;
    if (!Dialogs::askYesNo(QString::fromUtf8("¿Estas seguro de PISAR todos los datos actuales con los que se "
                                             "encuentran en la copia de seguridad?")))
        return;
    auto error = std::make_shared<QString>();
    auto files = std::make_shared<StagedFiles>();
    auto ok = std::make_shared<bool>(false);
    const QString logs = logbook::logsFolder();
    runInBackground(
        this,
        [logs, path, error, files, ok] {
            QList<backup::ArchiveEntry> entries;
            if (!backup::readArchive(path, entries, error.get()))
                return;
            for (const backup::ArchiveEntry &e : entries)
                if (!files->stage(QDir(logs).filePath(e.name), e.bytes, error.get()))
                    return;
            *ok = true;
        },
        [this, error, files, ok] {
            if (!*ok || !putLogFilesInPlace(*files, m_window.reopen, error.get())) {
                Dialogs::error(QString::fromUtf8("No se ha podido recuperar la Copia de Seguridad: ") + *error);
                return;
            }
            if (Form19)
                Form19->listaLogs();
            m_window.master->setEnabled(true);
            Dialogs::showMessage("Recuperados todos los libros de guardia de la Copia de Seguridad");
        });
}
