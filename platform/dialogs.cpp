#include "platform/dialogs.h"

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
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace Dialogs {
namespace {

Responder &responder()
{
    static Responder r;
    return r;
}

QWidget *parentWindow()
{
    return QApplication::activeWindow();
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
        return QMessageBox::question(parentWindow(), t, text, QMessageBox::Yes | QMessageBox::No)
                       == QMessageBox::Yes
                   ? Yes
                   : No;
    case Kind::WarningQuestion:
        return QMessageBox::warning(parentWindow(), t, text, QMessageBox::Yes | QMessageBox::Cancel)
                       == QMessageBox::Yes
                   ? Yes
                   : Cancel;
    case Kind::Warning:
        QMessageBox::warning(parentWindow(), t, text);
        return Ok;
    case Kind::Error:
        QMessageBox::critical(parentWindow(), t, text);
        return Ok;
    default:
        QMessageBox::information(parentWindow(), t, text);
        return Ok;
    }
}

QString fileDialog(Kind kind, const QString &title, const QString &filter, const QString &defaultExt,
                   const QString &fileName, bool askOverwrite = true)
{
    if (responder())
        return responder()({kind, title, {}, filter, defaultExt, fileName, nullptr}).path;
    QFileDialog dlg(parentWindow(), title, fileName, qtFilter(filter));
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
    QDialog dlg(parentWindow());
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
    QPrintDialog dlg(printer, parentWindow());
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
    return QColorDialog::getColor(initial, parentWindow());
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
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, font, parentWindow());
    if (ok)
        font = chosen;
    return ok;
}

QString inputText(const QString &title, const QString &prompt, const QString &defaultText)
{
    if (responder())
        return responder()({Kind::Input, title, prompt, {}, {}, defaultText, nullptr}).path;
    QInputDialog dialog(parentWindow());
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    dialog.setTextValue(defaultText);
    roomForTitle(&dialog);
    return dialog.exec() == QDialog::Accepted ? dialog.textValue() : QString();
}

int showModal(QWidget *window)
{
    if (responder())
        return responder()({Kind::Modal, window->windowTitle(), {}, {}, {}, {}, window}).code;
    if (auto *dlg = qobject_cast<QDialog *>(window))
        return dlg->exec();
    // A plain window shown modally: wait until it hides.
    QPointer<QWidget> w(window);
    const Qt::WindowModality old = window->windowModality();
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    QEventLoop loop;
    while (w && w->isVisible())
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    if (w)
        w->setWindowModality(old);
    return 0;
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
