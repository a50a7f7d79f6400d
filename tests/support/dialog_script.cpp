#include "dialog_script.h"

#include <QPrinter>

DialogScript::DialogScript()
{
    Dialogs::setResponder([this](const Dialogs::Request &r) { return reply(r); });
}

DialogScript::~DialogScript()
{
    Dialogs::setResponder({});
}

Dialogs::Reply DialogScript::reply(const Dialogs::Request &r)
{
    m_requests.push_back(r);
    if (r.kind == Dialogs::Kind::Modal) {
        if (m_modal.empty())
            return {0, {}};
        auto act = std::move(m_modal.front());
        m_modal.pop_front();
        return {act(r.window), {}};
    }
    if (!m_replies.empty()) {
        Dialogs::Reply rep = m_replies.front();
        m_replies.pop_front();
        if (r.kind == Dialogs::Kind::Printer && r.printer && rep.code == Dialogs::Ok) {
            r.printer->setOutputFormat(QPrinter::PdfFormat);
            r.printer->setOutputFileName(rep.path);
        }
        return rep;
    }
    switch (r.kind) {
    case Dialogs::Kind::Question:
        return {Dialogs::No, {}};
    case Dialogs::Kind::OpenFile:
    case Dialogs::Kind::SaveFile:
    case Dialogs::Kind::Folder:
    case Dialogs::Kind::OpenPicture:
    case Dialogs::Kind::WarningQuestion:
    case Dialogs::Kind::Printer:
    case Dialogs::Kind::Colour:
    case Dialogs::Kind::Font:
        return {Dialogs::Cancel, {}};
    default:
        return {Dialogs::Ok, {}};
    }
}

QStringList DialogScript::texts() const
{
    QStringList out;
    for (const auto &r : m_requests)
        if (!r.text.isEmpty())
            out << r.text;
    return out;
}
