/*
 * Moves the designer window's control values to and from the layout file. slotOfLine maps each
 * file line to its control. lineasDiseno gathers all 74 values in that order, escribeDiseno writes
 * the first count of them through Memo1, and aplicaLineas loads up to 69 lines back into the
 * controls. FormShow loads the saved file and the window positions. Closing and the buttons save,
 * export, import or change the picture, closing the preview first and reopening it afterwards so
 * it redraws from the new values.
 */
#include "printing/qsl/qsl_designer_window.h"

#include "platform/dialogs.h"
#include "platform/memo.h"
#include "platform/text_file.h"
#include "printing/qsl/qsl_layout_file.h"
#include "printing/qsl/qsl_preview_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>

namespace {

// What each line of the file holds: an edit, a check box, a list, the
// picture, full stops or a window position, with its number.
struct Slot
{
    char kind; // 'E' edit, 'C' check box, 'B' list, 'P' picture, 'D' full stops, 'W' window
    int n;
};

Slot slotOfLine(int line)
{
    if (line < 36) {
        const int row = line / 3;
        if (line % 3 == 2)
            return {'C', row + 1};
        return {'E', 2 * row + 1 + line % 3};
    }
    static const Slot rest[] = {{'E', 25}, {'D', 37}, {'D', 38}, {'P', 0},  {'E', 28}, {'E', 29}, {'B', 1},
                                {'C', 13}, {'E', 46}, {'E', 30}, {'E', 31}, {'E', 47}, {'E', 32}, {'E', 33},
                                {'E', 34}, {'C', 14}, {'E', 35}, {'E', 36}, {'E', 37}, {'C', 15}, {'E', 38},
                                {'E', 39}, {'E', 40}, {'C', 16}, {'E', 41}, {'E', 42}, {'E', 43}, {'C', 17},
                                {'E', 44}, {'E', 45}, {'B', 2},  {'E', 26}, {'B', 3},  {'C', 18}, {'W', 70},
                                {'W', 71}, {'W', 72}, {'W', 73}};
    // Callers keep line below kLayoutCloseLines (74), the end of the table.
    return rest[line - 36];
}

QString saveFailure(const QString &path, const QString &error)
{
    return "No se ha podido guardar " + path + ": " + error;
}

} // namespace

// All 74 values are built whatever count the caller later keeps, so Form45 must exist whenever
// this runs.
QStringList TForm44::lineasDiseno(int dots37, int dots38) const
{
    QStringList lines;
    for (int i = 0; i < kLayoutCloseLines; ++i) {
        const Slot s = slotOfLine(i);
        switch (s.kind) {
        case 'E':
            lines << edit(s.n)->text();
            break;
        case 'C':
            lines << layoutFlagText(checkBox(s.n)->isChecked());
            break;
        case 'B': {
            const QComboBox *c = s.n == 1 ? ComboBox1 : s.n == 2 ? ComboBox2 : ComboBox3;
            // A list with nothing chosen writes "-1".
            lines << QString::number(c->currentIndex());
            break;
        }
        case 'P':
            lines << OpenPictureDialog1FileName;
            break;
        case 'D':
            // dots37 or dots38 full stops; the readers skip these lines, so only their length
            // varies between writers.
            lines << QString(s.n == 37 ? dots37 : dots38, QLatin1Char('.'));
            break;
        default: {
            const QWidget *w = s.n < 72 ? static_cast<const QWidget *>(this) : Form45;
            lines << QString::number(s.n % 2 == 0 ? w->x() : w->y());
            break;
        }
        }
    }
    return lines;
}

bool TForm44::escribeDiseno(int count, int dots37, int dots38)
{
    // Cutting to 69 drops the eQSL and window lines, while 74 keeps them. Memo1 holds the written
    // lines, which Button1Click copies afterwards.
    Memo1->SetLines(lineasDiseno(dots37, dots38).mid(0, count));
    QString error;
    if (writeLines(layoutPath(), Memo1->Lines(), &error))
        return true;
    Dialogs::error(saveFailure(layoutPath(), error));
    return false;
}

void TForm44::aplicaLineas(const QStringList &lines, bool fillIns)
{
    Memo1->SetLines(lines);
    const int last = qMin<int>(int(Memo1->LineCount()), kLayoutButtonLines);
    for (int i = 0; i < last; ++i) {
        const QString text = Memo1->Line(i);
        if (!layoutLineProblem(i, text).isEmpty())
            continue; // a bad line keeps its control as it was
        const Slot s = slotOfLine(i);
        switch (s.kind) {
        case 'E':
            edit(s.n)->setText(text);
            break;
        case 'C':
            // layoutLineProblem accepted this text as a flag, so layoutFlag has a value here.
            checkBox(s.n)->setChecked(*layoutFlag(text));
            break;
        case 'B': {
            QComboBox *c = s.n == 1 ? ComboBox1 : s.n == 2 ? ComboBox2 : ComboBox3;
            const int index = *layoutNumber(text);
            // An index outside the list, such as 7 in a three-item list, clears the selection to
            // -1.
            c->setCurrentIndex(index >= 0 && index < c->count() ? index : -1);
            break;
        }
        case 'P':
            OpenPictureDialog1FileName = text;
            Label19->setText(text);
            break;
        default:
            break;
        }
        if (fillIns && i == 1) {
            for (QLineEdit *e : {Edit1, Edit2})
                if (e->text().isEmpty())
                    e->setText("0");
        }
    }
    // Edit28 and Edit26 are the sizes the preview gives Label1 and Label2, so an empty one becomes
    // 8 points.
    if (fillIns) {
        for (QLineEdit *e : {Edit28, Edit29, Edit26})
            if (e->text().isEmpty())
                e->setText("8");
    }
}

void TForm44::FormShow()
{
    const QString path = layoutPath();
    if (QFileInfo::exists(path)) {
        QStringList lines;
        QString error;
        if (!readLines(path, lines, &error)) {
            Dialogs::error("No se ha podido leer " + path + ": " + error);
        } else {
            // The problem is only reported here: aplicaLineas still applies every line that passes
            // on its own.
            if (const auto problem = firstLayoutProblem(lines))
                Dialogs::error(layoutProblemText(path, *problem));
            aplicaLineas(lines, true);
            // Positions and the eQSL switch: the first missing or bad value ends the group.
            const auto value = [&lines](int line) { return layoutNumber(lines.value(line)); };
            if (const auto x = value(70)) {
                move(*x, y());
                if (const auto y2 = value(71)) {
                    move(this->x(), *y2);
                    if (const auto px = value(72)) {
                        Form45->move(*px, Form45->y());
                        if (const auto py = value(73)) {
                            Form45->move(Form45->x(), *py);
                            if (const auto eqsl = layoutFlag(lines.value(69)))
                                CheckBox18->setChecked(*eqsl);
                        }
                    }
                }
            }
        }
    }
    // The preview is shown whether or not the file existed or could be read.
    muestraPrevia();
}

// Saves all 74 lines, including the window positions and the eQSL flag, which the button writers
// leave out.
bool TForm44::FormCloseQuery()
{
    // Closing is never refused; a failed write has been reported.
    escribeDiseno(kLayoutCloseLines, 23, 23);
    cierraPrevia();
    return true;
}

void TForm44::Button1Click()
{
    // Memo1 is filled before the write is attempted, so the copy below gets the same lines even if
    // the layout file could not be written.
    escribeDiseno(kLayoutButtonLines, 26, 27);
    const QString copy = Dialogs::saveFile("Guardar", "printer save|*.prt", "prt", QString(), false);
    if (copy.isEmpty())
        return;
    if (QFileInfo::exists(copy) && !Dialogs::askYesCancel(QString::fromUtf8("¿Quieres sobreinscribir archivo?...")))
        return;
    QString error;
    if (!writeLines(copy, Memo1->Lines(), &error))
        Dialogs::error(saveFailure(copy, error));
}

// Unlike FormShow, an import is rejected whole on any bad line. It fills no defaults and takes
// only the first 69 lines, so window positions and the eQSL flag stay as they are.
void TForm44::Button2Click()
{
    cierraPrevia();
    const QString path = Dialogs::openFile("Importar", "printer save|*.prt", "prt");
    if (!path.isEmpty()) {
        QStringList lines;
        QString error;
        if (!readLines(path, lines, &error))
            Dialogs::error("No se ha podido leer " + path + ": " + error);
        else if (const auto problem = firstLayoutProblem(lines))
            Dialogs::error(layoutProblemText(path, *problem));
        else
            aplicaLineas(lines.mid(0, kLayoutButtonLines), false);
    }
    // The preview is reopened even when the import was cancelled or failed.
    muestraPrevia();
}

void TForm44::Button3Click()
{
    escribeDiseno(kLayoutButtonLines, 23, 23);
    close();
}

void TForm44::Button4Click()
{
    const QString path = Dialogs::openPicture(
        "Seleccionar", QString::fromUtf8("Imágenes|*.jpg;*.jpeg;*.png;*.bmp;*.gif|Todos|*"));
    if (path.isEmpty())
        return;
    // The path is checked before being stored, so the layout file can always hold it on one line.
    const QString problem = pictureLineProblem(path);
    if (!problem.isEmpty()) {
        Dialogs::error(problem);
        return;
    }
    OpenPictureDialog1FileName = path;
    Label19->setText(path);
    // The new picture is saved at once, then the preview is closed and shown again so it reloads
    // its background.
    escribeDiseno(kLayoutButtonLines, 21, 24);
    cierraPrevia();
    // Pending events other than user input are handled between closing and reopening the preview.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    muestraPrevia();
}
