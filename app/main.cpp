#include <QProgressBar>
#include "app/main_window.h"
#include "app/splash_window.h"
#include "app/startup.h"
#include "core/logbook/log_book_file.h"
#include "exchange/backup/staged_files.h"
#include "platform/guard.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/secrets/secret_migration.h"
#include "platform/secrets/secret_store.h"
#include "platform/worker.h"

#include <QEventLoop>
#include <QTimer>

int main(int argc, char **argv)
{
    KjzApplication app(argc, argv);
    app.setOrganizationName("Tervalia");
    app.setApplicationName("KJZ Desktop");
    QApplication::processEvents();
    installShippedFiles();
    // A download or restore killed half way is finished before a log book is opened.
    StagedFiles::finishInterrupted(logbook::logsFolder());
    // Before any window reads a password.
    secretStore().setNoKeyringNotice(
        [] { QTimer::singleShot(0, qApp, [] { Dialogs::information(noKeyringText()); }); });
    migrateSecrets(programPath("config.ini"), secretStore());
    createWindows();

    QEventLoop pause;
    QTimer::singleShot(500, &pause, &QEventLoop::quit);
    pause.exec();

    int result = 0;
    if (Form36->ProgressBar1->value() == Form36->ProgressBar1->maximum()) {
        Form36->hide();
        delete Form36;
        Form36 = nullptr;
        QObject::connect(Form1, &TForm1::closingConfirmed, &app, &QApplication::quit, Qt::QueuedConnection);
        Form1->show();
        result = app.exec();
    }
    Worker::waitForAll();
    destroyWindows();
    return result;
}
