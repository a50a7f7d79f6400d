#pragma once
#include "core/grid/row_identity.h"

#include <QObject>
#include <QString>
#include <deque>
#include <functional>

class LogBook;
class TStatusBar;

// The uploads of QSOs to eQSL: one after another in the order asked, each
// reply handled on its own as it arrives, each QSO found again by its
// identity before it is marked.
class EqslUploads : public QObject
{
    Q_OBJECT
public:
    struct Window
    {
        LogBook *libro = nullptr;
        TStatusBar *status = nullptr;      // panel 3 tells each reply
        std::function<void()> marked;      // a QSO was marked sent ("QSO/eQSL Añadido")
    };

    EqslUploads(Window window, QObject *parent);
    ~EqslUploads() override;

    // Reads the row now; the request goes when the earlier ones have ended.
    void upload(const RowIdentity &id, int row, const QString &user, const QString &password,
                const QString &comment);
    // The last reply with every password masked; empty after a failed request.
    QString lastReply() const { return m_lastReply; }
    bool busy() const { return m_busy; }

    static constexpr int kTimeoutMs = 20000;
    int timeoutMs = kTimeoutMs;

signals:
    // One upload's reply (or failure) was handled.
    void handled();

private:
    struct Job
    {
        RowIdentity id;
        int row;
        QString gridPath;
        QString url;
        QString password;
    };
    void next();
    void handle(const Job &job, bool ok, const QString &reply);

    Window m_window;
    std::deque<Job> m_jobs;
    bool m_busy = false;
    QString m_lastReply;
};

extern EqslUploads *Uploads;
