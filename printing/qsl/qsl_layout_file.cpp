/*
 * Describes and checks the layout file's lines. layoutLine maps a zero-based line number to the
 * kind of value it holds, and layoutFlag and layoutNumber turn text into optional values.
 * layoutLineProblem combines the two to judge one line, and firstLayoutProblem walks the
 * button-writer lines to find the first failure, which layoutProblemText turns into a message.
 * pictureLineProblem checks, before a path is stored, that one Windows-1252 line can hold it.
 */
#include "printing/qsl/qsl_layout_file.h"

#include "platform/paths.h"
#include "platform/text_decode.h"

LayoutLine layoutLine(int line)
{
    switch (line) {
    case 37:
    case 38:
        return LayoutLine::Dots;
    case 39:
        return LayoutLine::Picture;
    case 42:
    case 66:
    case 68:
        return LayoutLine::Choice;
    case 43:
    case 51:
    case 55:
    case 59:
    case 63:
    case 69:
        return LayoutLine::Flag;
    case 44:
    case 47:
    case 52:
    case 58:
    case 60:
        return LayoutLine::Text;
    default:
        break;
    }
    // The explicit cases above stop at 69, so every line from 70 up is a window position.
    if (line >= 70)
        return LayoutLine::Window;
    // The twelve rows of lines 0-35: Top, Left, shown.
    if (line < 36 && line % 3 == 2)
        return LayoutLine::Flag;
    return LayoutLine::Number;
}

QString layoutPath()
{
    return programPath("printqsl.prt");
}

std::optional<bool> layoutFlag(const QString &text)
{
    const QString t = text.trimmed();
    // Besides numbers, "True" and "False" in any letter case are accepted.
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    // Any whole number other than zero counts as ticked: "-1" and "1" give true and "0" gives
    // false. "1.5" fails to parse and gives nothing.
    return n != 0;
}

std::optional<int> layoutNumber(const QString &text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

QString layoutFlagText(bool ticked)
{
    return ticked ? QStringLiteral("-1") : QStringLiteral("0");
}

QString layoutLineProblem(int line, const QString &text)
{
    switch (layoutLine(line)) {
    case LayoutLine::Number:
        // Only Number lines may be empty; Choice and Window lines go through toInt, which rejects
        // empty text.
        if (text.isEmpty() || layoutNumber(text))
            return QString();
        return QString::fromUtf8("\"%1\" no es un número entero").arg(text);
    case LayoutLine::Flag:
        return layoutFlag(text) ? QString() : QString::fromUtf8("\"%1\" no es una casilla (-1 o 0)").arg(text);
    case LayoutLine::Choice:
    case LayoutLine::Window:
        return layoutNumber(text) ? QString() : QString::fromUtf8("\"%1\" no es un número").arg(text);
    // Text, Dots and Picture lines accept anything, including empty text.
    default:
        return QString();
    }
}

std::optional<LayoutProblem> firstLayoutProblem(const QStringList &lines)
{
    // A short file reports its line count as the line, which is the zero-based index of the first
    // missing line. Lines from 69 on are never checked here.
    if (lines.size() < kLayoutButtonLines)
        return LayoutProblem{int(lines.size()),
                             QString::fromUtf8("faltan líneas: tiene %1 y necesita %2")
                                 .arg(lines.size())
                                 .arg(kLayoutButtonLines)};
    for (int i = 0; i < kLayoutButtonLines; ++i) {
        const QString why = layoutLineProblem(i, lines[i]);
        if (!why.isEmpty())
            return LayoutProblem{i, why};
    }
    return std::nullopt;
}

QString layoutProblemText(const QString &path, const LayoutProblem &problem)
{
    return QString::fromUtf8("El diseño %1 está dañado (línea %2): %3").arg(path).arg(problem.line + 1).arg(problem.reason);
}

QString pictureLineProblem(const QString &path)
{
    if (path.contains(QLatin1Char('\r')) || path.contains(QLatin1Char('\n')))
        return QString::fromUtf8("El nombre del archivo tiene un salto de línea y no se puede guardar en el diseño.");
    // A character the code page cannot hold does not survive the encode and decode round trip, so
    // the result differs from the path.
    if (decodeCp1252(encodeCp1252(path)) != path)
        return QString::fromUtf8("El nombre del archivo tiene caracteres que el diseño no puede guardar.");
    return QString();
}
