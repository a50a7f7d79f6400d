#pragma once
#include <QString>
#include <functional>

class QWidget;
class QDialog;
class QPrinter;
class QColor;
class QFont;

// Every message, question, file dialog and modal show of the program goes
// through here, so tests can answer them without a dialog ever blocking.
namespace Dialogs {

enum class Kind { Message, Information, Warning, Error, Question, OpenFile, SaveFile, Folder, Modal, Input,
                  WarningQuestion, OpenPicture, Printer, Colour, Font };
enum Answer { Ok = 1, Cancel = 2, Yes = 6, No = 7 };

struct Request
{
    Kind kind;
    QString title;
    QString text;       // message or question text
    QString filter;     // file dialogs: the filter as "Text (*.x)|*.x"
    QString defaultExt; // file dialogs
    QString fileName;   // file dialogs: initial name or folder; input boxes: the default text
    QWidget *window = nullptr; // modal shows
    QPrinter *printer = nullptr; // printer dialog: the printer to set up
};

// A responder answers a request instead of the user: an Answer for messages and
// questions, a path (empty = cancelled) for file dialogs, the typed text for input
// boxes, a dialog result for modal shows, a colour name ("#rrggbb") or a font
// description (QFont::toString) in path for the colour and font dialogs.
struct Reply
{
    int code = 0;
    QString path;
};
using Responder = std::function<Reply(const Request &)>;
void setResponder(Responder responder); // empty responder: real dialogs again

void showMessage(const QString &text);                // plain message, OK
void information(const QString &text, const QString &title = QString());
void warning(const QString &text, const QString &title = QString());
void error(const QString &text, const QString &title = QString());
bool askYesNo(const QString &text, const QString &title = QString()); // confirmation, Yes/No
bool askYesCancel(const QString &text, const QString &title = QString()); // warning, Yes/Cancel
// A message too long for a box: shown in a scrollable text.
void showLongMessage(const QString &text, const QString &title = QString());
QString openFile(const QString &title, const QString &filter, const QString &defaultExt = QString(),
                 const QString &fileName = QString());
// askOverwrite false: the caller asks itself before replacing a file.
QString saveFile(const QString &title, const QString &filter, const QString &defaultExt = QString(),
                 const QString &fileName = QString(), bool askOverwrite = true);
// Open dialog for a picture, with a preview of the chosen file.
QString openPicture(const QString &title, const QString &filter);
// Printer setup dialog; true when confirmed (the printer then holds the choice).
bool printerSetup(QPrinter *printer);
QString chooseFolder(const QString &title, const QString &folder = QString());
// Colour dialog: the chosen colour, or an invalid one when cancelled.
QColor chooseColour(const QColor &initial);
// Font dialog: true and the chosen font in font when confirmed.
bool chooseFont(QFont &font);
// Input box: the typed text, or the empty text when cancelled.
QString inputText(const QString &title, const QString &prompt, const QString &defaultText = QString());
// Shows the window modally and returns its result (QDialog::Accepted/Rejected,
// or the code a QDialog ended with).
int showModal(QWidget *window);

// "Fichero ADIF (*.adi)|*.adi|Todos (*.*)|*.*" -> Qt's ";;" form.
QString qtFilter(const QString &filter);

} // namespace Dialogs
