#pragma once
#include "platform/dialogs.h"

#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

// Answers the program's dialogs in tests and records what they said.
// Unscripted questions are answered No, messages OK, file dialogs cancelled and
// modal windows closed at once, so no test ever waits on a dialog.
class DialogScript
{
public:
    DialogScript();
    ~DialogScript();

    void answer(int code) { m_replies.push_back({code, {}}); }
    void answerYes() { answer(Dialogs::Yes); }
    void answerNo() { answer(Dialogs::No); }
    void answerPath(const QString &path) { m_replies.push_back({Dialogs::Ok, path}); }
    // The printer dialog: confirmed with the printer writing a PDF file at path.
    void answerPrinter(const QString &pdfPath) { m_replies.push_back({Dialogs::Ok, pdfPath}); }
    // Input boxes: the text typed (unscripted ones are cancelled).
    void answerText(const QString &text) { m_replies.push_back({Dialogs::Ok, text.isNull() ? QString("") : text}); }
    // Modal windows: runs act on the window and returns its result.
    void onModal(std::function<int(QWidget *)> act) { m_modal.push_back(std::move(act)); }

    const std::vector<Dialogs::Request> &requests() const { return m_requests; }
    // The texts of the messages and questions seen so far.
    QStringList texts() const;
    void clear() { m_requests.clear(); }

private:
    Dialogs::Reply reply(const Dialogs::Request &r);

    std::vector<Dialogs::Request> m_requests;
    std::deque<Dialogs::Reply> m_replies;
    std::deque<std::function<int(QWidget *)>> m_modal;
};
