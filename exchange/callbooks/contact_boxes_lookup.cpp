#include "exchange/callbooks/contact_boxes_lookup.h"
#include "exchange/callbooks/callbook_request.h"
#include "exchange/callbooks/callbook_sessions.h"
#include "platform/net/network_routines.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QPointer>
#include <QWidget>
#include <memory>

QString withoutSessionKeys(const QByteArray &reply)
{
    static const QRegularExpression keys(QStringLiteral("(<(?:[\\w.-]+:)?(?:Key|session_id)(?:\\s[^>]*)?>)[^<]*"));
    return QString::fromUtf8(reply).replace(keys, QStringLiteral("\\1"));
}

void lookUpContactBoxes(const QString &call, const ContactBoxes &boxes, CallbookSessions *sessions, QWidget *window,
                        QPlainTextEdit *memo)
{
    if (!hayinternet())
        return;
    const bool qrz = CallbookSessions::usable(sessions->claveqrz) && sessions->qrzConnected();
    const bool hamQth = CallbookSessions::usable(sessions->sesionhamqth) && sessions->hamQthConnected();
    if (!qrz && !hamQth)
        return;
    struct State
    {
        int pending = 0;
        CallbookValues before;
        CallbookValues qrz, hamQth;
        bool answered = false;
    };
    auto state = std::make_shared<State>();
    state->pending = int(qrz) + int(hamQth);
    for (int i = 0; i < kCallbookColumns; ++i)
        state->before[i] = boxes[i]->text();
    const auto finish = [state, boxes, window = QPointer<QWidget>(window)] {
        if (--state->pending > 0 || !state->answered || !window || !window->isVisible())
            return;
        for (int i = 0; i < kCallbookColumns; ++i) {
            if (boxes[i]->text() != state->before[i])
                continue;
            const QString &value = !state->qrz[i].isEmpty() ? state->qrz[i] : state->hamQth[i];
            if (!value.isEmpty())
                boxes[i]->setText(value);
        }
    };
    const QPointer<QPlainTextEdit> log(memo);
    if (log)
        log->clear();
    const auto ask = [&](Callbook service, CallbookValues State::*values) {
        const bool hamQthLines = service == Callbook::HamQth;
        if (log && hamQthLines)
            log->appendPlainText(QStringLiteral("CONECTANDO HAMQTH"));
        lookUpCall(service, call, sessions, true, window,
                   [state, service, values, finish, log, hamQthLines](const QByteArray &reply) {
                       if (log && !reply.isEmpty())
                           log->appendPlainText(withoutSessionKeys(reply));
                       if (log && hamQthLines)
                           log->appendPlainText(reply.isEmpty() ? QStringLiteral("NO SE HA CONECTADO A HAMQTH")
                                                                : QStringLiteral("SE TERMINO DE PROCESAR HAMQTH"));
                       if (hasCallRecord(service, reply)) {
                           (*state).*values = callbookValues(service, reply);
                           state->answered = true;
                       }
                       finish();
                   });
    };
    if (qrz)
        ask(Callbook::Qrz, &State::qrz);
    if (hamQth)
        ask(Callbook::HamQth, &State::hamQth);
}
