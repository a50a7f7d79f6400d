#include "exchange/callbooks/callbook_sessions.h"
#include "exchange/callbooks/callbook_account.h"
#include "exchange/callbooks/connecting_window.h"
#include "platform/dialogs.h"
#include "platform/net/network_routines.h"
#include "platform/status_bar.h"

#include <QAction>
#include <QPointer>
#include <QWidget>
#include <memory>

CallbookSessions *Callbooks = nullptr;

namespace {
const QString kClubOn = QStringLiteral("Conectado al KJZ");
const QString kClubOff = QStringLiteral("Desconectado de KJZ");

void loginTo(bool qrz, const CallbookAccount &account, QObject *context, std::function<void(const QString &)> done)
{
    if (qrz)
        dameclaveqrz(account.user, account.password, context, std::move(done));
    else
        damesesionhamqth(account.user, account.password, context, std::move(done));
}
} // namespace

CallbookSessions::CallbookSessions(CallbookControls controls, QObject *parent)
    : QObject(parent), m_c(std::move(controls)),
      m_hamQth{m_c.hamQth, "VerQRZ", 1, QStringLiteral("Conectado a HamQTH"), QStringLiteral("Desconectado de HamQTH"),
               QStringLiteral("No ha sido posible conectarse a HamQTH, pruebe de nuevo más tarde..."), &sesionhamqth,
               false},
      m_qrz{m_c.qrz, "VerQRZ2", 2, QStringLiteral("Conectado a QRZ"), QStringLiteral("Desconectado de QRZ"),
            QStringLiteral("No ha sido posible conectarse a QRZ.com, pruebe de nuevo más tarde..."), &claveqrz, true}
{
    Timer5.setSingleShot(true);
    Timer5.setInterval(kRenewalPauseMs);
    connect(&Timer5, &QTimer::timeout, this, &CallbookSessions::Timer5Timer);
    connect(m_c.hamQth, &QAction::triggered, this, [this] { optionClicked(m_hamQth); });
    connect(m_c.qrz, &QAction::triggered, this, [this] { optionClicked(m_qrz); });
    connect(m_c.myEqsl, &QAction::triggered, this, [this](bool on) {
        m_c.saveSetting(QStringLiteral("VerMyeQSL"), on ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
    });
}

CallbookSessions::~CallbookSessions()
{
    if (Callbooks == this)
        Callbooks = nullptr;
}

bool CallbookSessions::hamQthConnected() const
{
    return m_c.panels->Panel(1) == m_hamQth.connected;
}

bool CallbookSessions::qrzConnected() const
{
    return m_c.panels->Panel(2) == m_qrz.connected;
}

bool CallbookSessions::hamQthWanted() const
{
    return m_c.hamQth->isChecked();
}

bool CallbookSessions::qrzWanted() const
{
    return m_c.qrz->isChecked();
}

// One login of a ticked option from the menu or at start; a failure unticks it.
void CallbookSessions::login(Service &s, bool fromStart, std::function<void()> then)
{
    const int generation = ++s.generation;
    ++m_loginsShowingWait;
    if (m_c.wait && !fromStart)
        m_c.wait->showNow();
    readCallbookAccount(this, [this, &s, generation, fromStart, then](const CallbookAccount &account) {
        loginTo(s.qrz, account, this, [this, &s, generation, fromStart, then](const QString &key) {
            --m_loginsShowingWait;
            // Dropped when the option was unticked (or clicked again) while this login ran.
            if (generation == s.generation && s.item->isChecked())
                apply(s, key);
            if (m_c.wait && !fromStart && m_loginsShowingWait == 0)
                m_c.wait->hide();
            if (then)
                then();
        });
    });
}

void CallbookSessions::apply(Service &s, const QString &key)
{
    *s.sessionKey = key;
    if (usable(key)) {
        m_c.panels->SetPanel(s.panel, s.connected);
        m_c.saveSetting(QString::fromLatin1(s.key), QStringLiteral("TRUE"));
        return;
    }
    m_c.saveSetting(QString::fromLatin1(s.key), QStringLiteral("FALSE"));
    m_c.panels->SetPanel(s.panel, s.disconnected);
    s.item->setChecked(false);
    Dialogs::showMessage(s.failure);
}

void CallbookSessions::optionClicked(Service &s)
{
    if (s.item->isChecked()) {
        login(s, false, {});
        return;
    }
    ++s.generation;
    m_c.saveSetting(QString::fromLatin1(s.key), QStringLiteral("FALSE"));
    m_c.panels->SetPanel(s.panel, s.disconnected);
    if (m_c.wait)
        m_c.wait->hide();
}

void CallbookSessions::startupLogin()
{
    const auto off = [this](Service &s) {
        m_c.saveSetting(QString::fromLatin1(s.key), QStringLiteral("FALSE"));
        m_c.panels->SetPanel(s.panel, s.disconnected);
        s.item->setChecked(false);
    };
    const bool hamQth = m_hamQth.item->isChecked();
    const bool qrz = m_qrz.item->isChecked();
    if (!hamQth)
        off(m_hamQth);
    if (!qrz)
        off(m_qrz);
    Timer5.start();
    if (!hamQth && !qrz)
        return;
    if (m_c.wait)
        m_c.wait->showNow();
    // HamQTH's result is applied before QRZ.com's.
    const auto closeWait = [this] {
        if (m_c.wait && m_loginsShowingWait == 0)
            m_c.wait->hide();
    };
    const auto qrzStep = [this, qrz, closeWait] {
        if (qrz)
            login(m_qrz, true, closeWait);
        else
            closeWait();
    };
    if (hamQth)
        login(m_hamQth, true, qrzStep);
    else
        qrzStep();
}

void CallbookSessions::renewHamQth(std::function<void(const QString &)> done)
{
    readCallbookAccount(this, [this, done](const CallbookAccount &account) {
        damesesionhamqth(account.user, account.password, this, [this, done](const QString &key) {
            sesionhamqth = key;
            done(key);
        });
    });
}

void CallbookSessions::renewQrz(std::function<void(const QString &)> done)
{
    readCallbookAccount(this, [this, done](const CallbookAccount &account) {
        dameclaveqrz(account.user, account.password, this, [this, done](const QString &key) {
            claveqrz = key;
            done(key);
        });
    });
}

// A renewal run: the ticks and the account are taken now; the panels and keys
// are written once both logins answered. The options are never changed here.
void CallbookSessions::Timer5Timer()
{
    Timer5.stop();
    m_renewing = true;
    const bool wantHamQth = m_hamQth.item->isChecked();
    const bool wantQrz = m_qrz.item->isChecked();
    const auto run = [this, wantHamQth, wantQrz](const CallbookAccount &account) {
        if (!hayinternet()) {
            m_c.panels->SetPanel(0, kClubOff);
            m_c.panels->SetPanel(1, m_hamQth.disconnected);
            m_c.panels->SetPanel(2, m_qrz.disconnected);
            ReconexionTerminada();
            return;
        }
        struct Run
        {
            int pending = 0;
            QString hamQthKey, qrzKey;
        };
        auto state = std::make_shared<Run>();
        state->pending = 1 + int(wantHamQth) + int(wantQrz);
        const auto finish = [this, state] {
            if (--state->pending > 0)
                return;
            m_c.panels->SetPanel(0, m_c.clubConnected && m_c.clubConnected() ? kClubOn : kClubOff);
            if (!state->hamQthKey.isEmpty()) {
                sesionhamqth = state->hamQthKey;
                m_c.panels->SetPanel(1, usable(state->hamQthKey) ? m_hamQth.connected : m_hamQth.disconnected);
            }
            if (!state->qrzKey.isEmpty()) {
                claveqrz = state->qrzKey;
                m_c.panels->SetPanel(2, usable(state->qrzKey) ? m_qrz.connected : m_qrz.disconnected);
            }
            ReconexionTerminada();
        };
        if (wantHamQth)
            damesesionhamqth(account.user, account.password, this, [state, finish](const QString &key) {
                state->hamQthKey = key;
                finish();
            });
        if (wantQrz)
            dameclaveqrz(account.user, account.password, this, [state, finish](const QString &key) {
                state->qrzKey = key;
                finish();
            });
        finish();
    };
    // The password is read only when a login needs it.
    if (wantHamQth || wantQrz)
        readCallbookAccount(this, run);
    else
        run({});
}

void CallbookSessions::ReconexionTerminada()
{
    m_renewing = false;
    emit renewed();
    Timer5.start();
}

void CallbookSessions::restartRenewals()
{
    Timer5.stop();
    if (!m_renewing)
        Timer5.start();
}
