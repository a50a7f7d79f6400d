#include "platform/dialogs.h"

#include "platform/dialog_owner.h"

#include <QApplication>
#include <QColorDialog>
#include <QFontDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QPrintDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>
#include <QWindow>

namespace Dialogs {
namespace {

Responder &responder()
{
    static Responder r;
    return r;
}

// Opens in front of the window that asked, and stays on top with it.
void inFront(QWidget &dialog, const QWidget *owner)
{
    if (dialogStaysOnTop(owner))
        dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
}

int messageBox(QMessageBox::Icon icon, const QString &title, const QString &text,
               QMessageBox::StandardButtons buttons = QMessageBox::Ok)
{
    QWidget *owner = dialogOwner();
    QMessageBox box(icon, title, text, buttons, owner);
    inFront(box, owner);
    return box.exec();
}

// Wide enough for the window manager to show the whole title beside the
// frame's own icon and buttons; a narrower window gets its title cut. The
// input box sizes itself to its layout, so the room is asked of its prompt.
void roomForTitle(QInputDialog *dialog)
{
    constexpr int kFrameButtons = 140;
    QFont font = dialog->font();
    font.setBold(true);
    const int needed = QFontMetrics(font).horizontalAdvance(dialog->windowTitle()) + kFrameButtons;
    const QMargins margins = dialog->layout() ? dialog->layout()->contentsMargins() : QMargins();
    if (auto *prompt = dialog->findChild<QLabel *>())
        prompt->setMinimumWidth(needed - margins.left() - margins.right());
}

int box(Kind kind, const QString &title, const QString &message)
{
    if (responder())
        return responder()({kind, title, message, {}, {}, {}, nullptr}).code;
    const QString t = title.isEmpty() ? QApplication::applicationName() : title;
    // Messages break their lines with CR, which a Qt label would draw as a blank.
    QString text = message;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    switch (kind) {
    case Kind::Question:
        return messageBox(QMessageBox::Question, t, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes
                   ? Yes
                   : No;
    case Kind::WarningQuestion:
        return messageBox(QMessageBox::Warning, t, text, QMessageBox::Yes | QMessageBox::Cancel) == QMessageBox::Yes
                   ? Yes
                   : Cancel;
    case Kind::Warning:
        messageBox(QMessageBox::Warning, t, text);
        return Ok;
    case Kind::Error:
        messageBox(QMessageBox::Critical, t, text);
        return Ok;
    default:
        messageBox(QMessageBox::Information, t, text);
        return Ok;
    }
}

QString fileDialog(Kind kind, const QString &title, const QString &filter, const QString &defaultExt,
                   const QString &fileName, bool askOverwrite = true)
{
    if (responder())
        return responder()({kind, title, {}, filter, defaultExt, fileName, nullptr}).path;
    QWidget *owner = dialogOwner();
    QFileDialog dlg(owner, title, fileName, qtFilter(filter));
    inFront(dlg, owner);
    dlg.setDefaultSuffix(defaultExt);
    if (kind == Kind::SaveFile) {
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setOption(QFileDialog::DontConfirmOverwrite, !askOverwrite);
    } else if (kind == Kind::Folder) {
        dlg.setFileMode(QFileDialog::Directory);
        dlg.setOption(QFileDialog::ShowDirsOnly);
    } else {
        dlg.setFileMode(QFileDialog::ExistingFile);
    }
    if (kind == Kind::OpenPicture) {
        // The non-native dialog takes a preview beside its file list.
        dlg.setOption(QFileDialog::DontUseNativeDialog);
        auto *preview = new QLabel(&dlg);
        preview->setFixedSize(160, 160);
        preview->setAlignment(Qt::AlignCenter);
        if (auto *grid = qobject_cast<QGridLayout *>(dlg.layout()))
            grid->addWidget(preview, 1, grid->columnCount(), grid->rowCount() - 1, 1);
        QObject::connect(&dlg, &QFileDialog::currentChanged, preview, [preview](const QString &path) {
            const QPixmap pm(path);
            preview->setPixmap(pm.isNull() ? QPixmap()
                                           : pm.scaled(preview->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        });
    }
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return QString();
    return dlg.selectedFiles().first();
}

} // namespace

void setResponder(Responder r)
{
    responder() = std::move(r);
}

void showMessage(const QString &text) { box(Kind::Message, QString(), text); }
void information(const QString &text, const QString &title) { box(Kind::Information, title, text); }
void warning(const QString &text, const QString &title) { box(Kind::Warning, title, text); }
void error(const QString &text, const QString &title) { box(Kind::Error, title, text); }

bool askYesNo(const QString &text, const QString &title)
{
    return box(Kind::Question, title, text) == Yes;
}

void showLongMessage(const QString &text, const QString &title)
{
    if (responder()) {
        responder()({Kind::Message, title, text, {}, {}, {}, nullptr});
        return;
    }
    QWidget *owner = dialogOwner();
    QDialog dlg(owner);
    inFront(dlg, owner);
    dlg.setWindowTitle(title.isEmpty() ? QApplication::applicationName() : title);
    auto *layout = new QVBoxLayout(&dlg);
    auto *texto = new QPlainTextEdit(text, &dlg);
    texto->setReadOnly(true);
    texto->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(texto);
    auto *ok = new QDialogButtonBox(QDialogButtonBox::Ok, &dlg);
    QObject::connect(ok, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    layout->addWidget(ok);
    dlg.resize(620, 360);
    dlg.exec();
}

QString openFile(const QString &title, const QString &filter, const QString &defaultExt, const QString &fileName)
{
    return fileDialog(Kind::OpenFile, title, filter, defaultExt, fileName);
}

QString saveFile(const QString &title, const QString &filter, const QString &defaultExt, const QString &fileName,
                 bool askOverwrite)
{
    return fileDialog(Kind::SaveFile, title, filter, defaultExt, fileName, askOverwrite);
}

bool askYesCancel(const QString &text, const QString &title)
{
    return box(Kind::WarningQuestion, title, text) == Yes;
}

QString openPicture(const QString &title, const QString &filter)
{
    return fileDialog(Kind::OpenPicture, title, filter, QString(), QString());
}

bool printerSetup(QPrinter *printer)
{
    if (responder()) {
        Request r{Kind::Printer, QString(), QString(), {}, {}, {}, nullptr};
        r.printer = printer;
        return responder()(r).code == Ok;
    }
    QWidget *owner = dialogOwner();
    QPrintDialog dlg(printer, owner);
    inFront(dlg, owner);
    return dlg.exec() == QDialog::Accepted;
}

QString chooseFolder(const QString &title, const QString &folder)
{
    return fileDialog(Kind::Folder, title, QString(), QString(), folder);
}

QColor chooseColour(const QColor &initial)
{
    if (responder()) {
        Request r{Kind::Colour, QString(), QString(), {}, {}, initial.name(), nullptr};
        const Reply reply = responder()(r);
        return reply.code == Ok && !reply.path.isEmpty() ? QColor(reply.path) : QColor();
    }
    QWidget *owner = dialogOwner();
    QColorDialog dlg(initial, owner);
    inFront(dlg, owner);
    return dlg.exec() == QDialog::Accepted ? dlg.selectedColor() : QColor();
}

bool chooseFont(QFont &font)
{
    if (responder()) {
        Request r{Kind::Font, QString(), QString(), {}, {}, font.toString(), nullptr};
        const Reply reply = responder()(r);
        if (reply.code != Ok || reply.path.isEmpty())
            return false;
        QFont chosen;
        if (!chosen.fromString(reply.path))
            return false;
        font = chosen;
        return true;
    }
    QWidget *owner = dialogOwner();
    QFontDialog dlg(font, owner);
    inFront(dlg, owner);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    font = dlg.selectedFont();
    return true;
}

QString inputText(const QString &title, const QString &prompt, const QString &defaultText)
{
    if (responder())
        return responder()({Kind::Input, title, prompt, {}, {}, defaultText, nullptr}).path;
    QWidget *owner = dialogOwner();
    QInputDialog dlg(owner);
    inFront(dlg, owner);
    dlg.setWindowTitle(title);
    dlg.setLabelText(prompt);
    dlg.setTextValue(defaultText);
    roomForTitle(&dlg);
    return dlg.exec() == QDialog::Accepted ? dlg.textValue() : QString();
}

int showModal(QWidget *window)
{
    if (responder())
        return responder()({Kind::Modal, window->windowTitle(), {}, {}, {}, {}, window}).code;
    QPointer<QWidget> w(window);
    QWidget *owner = dialogOwner();
    // On top only while it is shown modally for a window that stays on top.
    const bool onTop = !window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) && dialogStaysOnTop(owner);
    if (onTop)
        window->setWindowFlag(Qt::WindowStaysOnTopHint);
    // Transient for the asking window, as a dialog is: a window manager keeps
    // it above that window and gives it the focus.
    if (owner && owner->window() != window) {
        window->winId();
        window->windowHandle()->setTransientParent(owner->window()->windowHandle());
    }
    int result = 0;
    if (auto *dlg = qobject_cast<QDialog *>(window)) {
        result = dlg->exec();
    } else {
        // A plain window shown modally: wait until it hides.
        const Qt::WindowModality old = window->windowModality();
        window->setWindowModality(Qt::ApplicationModal);
        window->show();
        QEventLoop loop;
        while (w && w->isVisible())
            loop.processEvents(QEventLoop::WaitForMoreEvents);
        if (w)
            w->setWindowModality(old);
    }
    if (onTop && w && !w->isVisible())
        w->setWindowFlag(Qt::WindowStaysOnTopHint, false);
    return result;
}

QString qtFilter(const QString &filter)
{
    const QStringList parts = filter.split('|');
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString desc = parts[i];
        const QString pattern = QString(parts[i + 1]).replace(';', ' ');
        if (!desc.contains('('))
            desc += " (" + pattern + ")";
        out << desc;
    }
    return out.join(";;");
}

} // namespace Dialogs
