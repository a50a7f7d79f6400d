// One station of a LAN-sharing test: the program's windows in their own
// program folder (KJZ_HOME), driven by one-line commands on standard input.
// Every command is answered with one line, "ok ..." or "fail ...".
//
//   create NAME             a log book made through its window (it is then open)
//   open NAME               the log book NAME opened as the slave's download does
//   choose NAME.zqe         the log book opened from the chooser ("&Abrir Log")
//   master                  "Master" clicked; answers once started or refused
//   slave HOST NAME         "Esclavo" clicked, HOST and NAME typed into the "IP" window
//   add CALL                a QSO typed into the entry panel and "Añadir QSO" pressed
//   addmany PREFIX COUNT    COUNT of them, PREFIX + number, events running in between
//   edit ROW CALL           the QSO of ROW given another call in the edit window
//   comment ROW TEXT        the QSO of ROW given the comment TEXT ("|" a line break) in the edit window
//   note [TEXT]             the permanent comment TEXT switched on for the QSOs added next; without TEXT, off
//   delete ROW              the QSO of ROW deleted from the grid's menu
//   award NAME              an award name added in the edit window of row 1
//   rows                    every QSO as CALL|DATE|TIME|BAND|MODE, separated by blanks
//   cells ROW               the 30 cells of ROW, separated by tabs
//   import PATH             the ADIF file PATH imported whole into the open log book
//   filelimit BYTES         from now on a write beyond BYTES ends the program, as a kill would
//   waitrows COUNT MS       until the log holds COUNT QSOs
//   waitpanel INDEX MS TEXT until status panel INDEX reads TEXT
//   panel INDEX             the text of status panel INDEX
//   state                   the sharing menu, the locks and panel 5
//   messages                the messages shown so far, separated by " | "
//   quit                    the program's closing
#include "app/main_window.h"
#include "app/startup.h"
#include "core/logbook/log_book_file.h"
#include "core/logbook/log_book_chooser.h"
#include "core/logbook/log_book_window.h"
#include "core/qso/qso_edit_window.h"
#include "exchange/backup/staged_files.h"
#include "exchange/import/adif_importing_window.h"
#include "exchange/import/adif_preview_window.h"
#include "exchange/lan/master_address_window.h"
#include "platform/guard.h"
#include "platform/paths.h"
#include "platform/secrets/memory_secret_store.h"
#include "platform/secrets/secret_migration.h"
#include "platform/status_bar.h"
#include "platform/string_grid.h"
#include "platform/worker.h"
#include "support/dialog_script.h"

#include <QAction>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <deque>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Counts how deep event deliveries nest: 1 in the main loop.
class StationApplication : public KjzApplication
{
public:
    using KjzApplication::KjzApplication;
    bool notify(QObject *receiver, QEvent *event) override
    {
        ++depth;
        const bool done = KjzApplication::notify(receiver, event);
        --depth;
        return done;
    }
    static inline int depth = 0;
};

bool waitFor(const std::function<bool()> &condition, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

int qsos()
{
    return Form1->StringGrid1->RowCount() - 2;
}

class Station
{
public:
    explicit Station(DialogScript &dialogs) : m_dialogs(dialogs), m_input(STDIN_FILENO, QSocketNotifier::Read)
    {
        QObject::connect(&m_input, &QSocketNotifier::activated, [this] { readInput(); });
    }

private:
    void readInput()
    {
        char buffer[4096];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            // The test is gone: nothing left to drive.
            m_input.setEnabled(false);
            m_lines.push_back("quit");
        } else {
            m_pending.append(buffer, n);
            for (qsizetype end; (end = m_pending.indexOf('\n')) >= 0;) {
                m_lines.push_back(QString::fromUtf8(m_pending.left(end)).trimmed());
                m_pending.remove(0, end + 1);
            }
        }
        runCommands();
    }

    // Commands run one at a time, and only from the main loop, as the operator's
    // clicks do: never inside a handler that lets messages run.
    void runCommands()
    {
        if (m_running)
            return;
        if (StationApplication::depth > 1) {
            QTimer::singleShot(1, [this] { runCommands(); });
            return;
        }
        m_running = true;
        while (!m_lines.empty()) {
            const QString line = m_lines.front();
            m_lines.pop_front();
            const QString reply = run(line.split(u' ', Qt::SkipEmptyParts));
            std::fprintf(stdout, "%s\n", reply.toUtf8().constData());
            std::fflush(stdout);
        }
        m_running = false;
    }

    QString panel(int i) const { return Form1->StatusBar1->Panel(i); }

    QString state() const
    {
        const bool locked = !Form1->ImportarADIF1->isEnabled();
        QString menu = Form1->Master1->isChecked() ? "master" : Form1->Esclavo1->isChecked() ? "slave" : "off";
        if (Form1->Desactivado1->isChecked())
            menu = "off";
        return menu + (Form1->Sincronizar1->menuAction()->isChecked() ? " sync" : " nosync")
               + (locked ? " locked " : " unlocked ") + panel(5);
    }

    // Typing the call lets messages run, and a QSO received meanwhile goes through
    // the same boxes: the operator sees his call replaced and types it again.
    static void type(const QString &call)
    {
        for (int attempt = 0; attempt < 100; ++attempt) {
            Form1->Edit2->setText("59");
            Form1->Edit3->setText("59");
            Form1->Edit1->setText(call);
            if (Form1->Edit1->text() == call && Form1->Edit2->text() == u"59" && Form1->Edit3->text() == u"59")
                break;
        }
        Form1->SpeedButton1->click();
    }

    // The edit window opened on row, act run while it shows.
    void edit(int row, const std::function<void()> &act)
    {
        m_dialogs.onModal([act](QWidget *) {
            Form5->FormShow();
            act();
            return 0;
        });
        Form1->StringGrid1->SetRow(row);
        Form1->EditarQSO1Click();
    }

    QString run(const QStringList &w)
    {
        const QString c = w.value(0);
        if (c == u"create" && w.size() == 2) {
            m_dialogs.onModal([this, name = w[1]](QWidget *window) {
                window->show();
                Form4->Edit1->setText(name);
                Form4->Edit3->setText("EA1ABC");
                Form4->Edit2->setText("33001");
                m_dialogs.answerPath("PEPE");
                Form4->Button1Click();
                Form4->SpeedButton1->click();
                window->hide();
                return 1;
            });
            Form19->SpeedButton3->click();
            return Form1->Label49->text() == w[1] ? "ok" : "fail " + Form1->Label49->text();
        }
        if (c == u"open" && w.size() == 2) {
            Form1->AbreLog(w[1]);
            return "ok " + QString::number(qsos());
        }
        if (c == u"choose" && w.size() == 2) {
            Form19->show();
            const auto found = Form19->ListBox1->findItems(w[1], Qt::MatchExactly);
            if (found.isEmpty())
                return "fail no such log book";
            Form19->ListBox1->setCurrentItem(found.first());
            Form19->SpeedButton1->click();
            Form19->hide();
            return "ok " + state();
        }
        if (c == u"master") {
            Form1->Master1->trigger();
            waitFor([] { return Form1->Sincronizar1->menuAction()->isChecked() || Form1->Desactivado1->isChecked(); },
                    10000);
            return (Form1->Sincronizar1->menuAction()->isChecked() ? "ok " : "fail ") + state();
        }
        if (c == u"slave" && w.size() == 3) {
            m_dialogs.onModal([host = w[1], name = w[2]](QWidget *) {
                Form50->Edit1->setText(host);
                Form50->Edit2->setFocus();
                QTest::keyClicks(Form50->Edit2, name);
                QTest::keyClick(Form50->Edit2, Qt::Key_Return);
                return Form50->result();
            });
            Form1->Esclavo1->trigger();
            const bool joined = waitFor(
                [] { return Form1->Desactivado1->isChecked() || Form1->StatusBar1->Panel(5) == u"Conectado al MASTER"; },
                30000);
            return (joined && !Form1->Desactivado1->isChecked() ? "ok " : "fail ") + state();
        }
        if (c == u"add" && w.size() == 2) {
            type(w[1]);
            return "ok " + QString::number(qsos());
        }
        if (c == u"import" && w.size() == 2) {
            m_dialogs.answerPath(w[1]);
            m_dialogs.onModal([](QWidget *window) {
                window->show();
                return 0;
            });
            Form1->ImportarADIF1->trigger();
            if (!waitFor([] { return Worker::running() == 0 && !Form38->isVisible() && Form6->isVisible(); }, 60000))
                return "fail no preview";
            Form6->SpeedButton2->click();
            waitFor([] { return !Form6->isVisible() && !Form38->isVisible(); }, 60000);
            return "ok " + QString::number(qsos());
        }
        if (c == u"filelimit" && w.size() == 2) {
            std::signal(SIGXFSZ, SIG_DFL);
            const rlimit noCore{0, 0};
            setrlimit(RLIMIT_CORE, &noCore);
            rlimit limit{};
            getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = w[1].toULongLong();
            return setrlimit(RLIMIT_FSIZE, &limit) == 0 ? "ok" : "fail setrlimit";
        }
        if (c == u"addmany" && w.size() == 3) {
            for (int i = 1; i <= w[2].toInt(); ++i) {
                type(w[1] + QString::number(i));
                QCoreApplication::processEvents();
            }
            return "ok " + QString::number(qsos());
        }
        if (c == u"edit" && w.size() == 3) {
            edit(w[1].toInt(), [call = w[2]] {
                Form5->Edit1->setText(call);
                Form5->SpeedButton2Click();
            });
            return "ok " + Form1->StringGrid1->Cells(1, w[1].toInt());
        }
        if (c == u"comment" && w.size() >= 3) {
            edit(w[1].toInt(), [text = w.mid(2).join(u' ').replace(u'|', u'\n')] {
                Form5->Memo3->setPlainText(text);
                Form5->SpeedButton2Click();
            });
            return "ok " + Form1->StringGrid1->Cells(27, w[1].toInt());
        }
        if (c == u"note") {
            Form1->ComentarioPermanente = w.mid(1).join(u' ');
            Form1->ActivarComentario1->setChecked(w.size() >= 2);
            Form1->ActivarComentario1Click();
            return "ok";
        }
        if (c == u"cells" && w.size() == 2) {
            QStringList cells;
            for (int col = 0; col < 30; ++col)
                cells << Form1->StringGrid1->Cells(col, w[1].toInt());
            return "ok " + cells.join(u'\t');
        }
        if (c == u"delete" && w.size() == 2) {
            Form1->StringGrid1->SetRow(w[1].toInt());
            m_dialogs.answerYes();
            Form1->EliminarQSO1Click();
            return "ok " + QString::number(qsos());
        }
        if (c == u"award" && w.size() == 2) {
            edit(1, [this, name = w[1]] {
                m_dialogs.answerText(name);
                Form5->SpeedButton7Click();
            });
            return "ok";
        }
        if (c == u"rows") {
            QStringList rows;
            const TStringGrid *g = Form1->StringGrid1;
            for (int r = 1; r <= qsos(); ++r)
                rows << QStringList{g->Cells(1, r), g->Cells(3, r), g->Cells(2, r), g->Cells(4, r), g->Cells(5, r)}
                            .join(u'|');
            return "ok " + rows.join(u' ');
        }
        if (c == u"waitrows" && w.size() == 3) {
            const int want = w[1].toInt();
            const bool reached = waitFor([want] { return qsos() == want; }, w[2].toInt());
            return (reached ? "ok " : "fail ") + QString::number(qsos());
        }
        if (c == u"waitpanel" && w.size() >= 3) {
            const int index = w[1].toInt();
            const QString text = w.mid(3).join(u' ');
            const bool reached = waitFor([&] { return panel(index) == text; }, w[2].toInt());
            return (reached ? "ok " : "fail ") + panel(index);
        }
        if (c == u"panel" && w.size() == 2)
            return "ok " + panel(w[1].toInt());
        if (c == u"state")
            return "ok " + state();
        if (c == u"messages")
            return "ok " + m_dialogs.texts().join(" | ");
        if (c == u"quit") {
            m_input.setEnabled(false);
            emit Form1->closingConfirmed();
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
            return "ok";
        }
        return "fail unknown command: " + w.join(u' ');
    }

    DialogScript &m_dialogs;
    QSocketNotifier m_input;
    QByteArray m_pending;
    std::deque<QString> m_lines;
    bool m_running = false;
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    StationApplication app(argc, argv);
    app.setOrganizationName("Tervalia");
    app.setApplicationName("KJZ Desktop");
    installShippedFiles();
    // A download or restore killed half way is finished before a log book is opened.
    StagedFiles::finishInterrupted(logbook::logsFolder());
    setSecretStore(std::make_unique<MemorySecretStore>());
    migrateSecrets(programPath("config.ini"), secretStore());
    DialogScript dialogs;
    createWindows();
    int result = 0;
    {
        Station station(dialogs);
        std::fprintf(stdout, "ready\n");
        std::fflush(stdout);
        result = app.exec();
    }
    Worker::waitForAll();
    destroyWindows();
    setSecretStore(nullptr);
    return result;
}
