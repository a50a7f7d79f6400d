#include "printing/labels/label_sheet.h"

#include "platform/text_file.h"

#include <QTextCursor>
#include <QTextDocument>

namespace {
// Extra room between labels across and between rows on the A5 sheets.
constexpr int kA5GapX = 39;
constexpr int kA5GapY = 35;

QString alignedRight(const QString &value, int width)
{
    return value.isEmpty() ? value : value.rightJustified(width, QLatin1Char(' '));
}

bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}
} // namespace

LabelPlacer::LabelPlacer(const LabelModel &model)
    : m_model(model), m_label(model.x0, model.y0, model.width, model.height)
{
}

QSize LabelPlacer::paper() const
{
    return m_model.a5 ? QSize(1600, 2156) : QSize(2100, 2970);
}

bool LabelPlacer::advance()
{
    const int w = m_model.width;
    const int h = m_model.height;
    int left = m_label.left() + w + (m_model.a5 ? kA5GapX : 0);
    int top = m_label.top();
    bool newSheet = false;
    if (paper().width() < left + w) {
        left = m_model.x0;
        top += h + (m_model.a5 ? kA5GapY : 0);
        if (top + h >= paper().height()) {
            left = m_model.x0;
            top = m_model.y0;
            newSheet = true;
        }
    }
    m_label = QRect(left, top, w, h);
    return newSheet;
}

bool readLabelTemplate(const QString &path, std::vector<LabelElement> &elements, QString *error)
{
    elements.clear();
    QStringList lines;
    if (!readLines(path, lines, error))
        return false;
    bool ok = false;
    const int count = lines.value(0).trimmed().toInt(&ok);
    if (!ok || count < 0)
        return fail(error, QString::fromUtf8("la línea 1 no es un número de elementos"));
    if (qint64(count) * 3 + 1 > lines.size())
        return fail(error, QString::fromUtf8("tiene menos líneas que los %1 elementos que dice").arg(count));
    for (int k = 0; k < count; ++k) {
        LabelElement e;
        e.file = lines[3 * k + 1].trimmed();
        const QString file = QString(e.file).replace('\\', '/');
        const QStringList parts = file.split('/');
        if (file.isEmpty() || file.startsWith('/') || (file.size() > 1 && file[1] == u':')
            || parts.contains(QStringLiteral("..")))
            return fail(error, QString::fromUtf8("el elemento \"%1\" no está dentro de la carpeta etiquetas").arg(e.file));
        e.logo = file.endsWith(QLatin1String(".bmp"));
        e.file = file;
        bool okX = false, okY = false;
        e.x = lines[3 * k + 2].trimmed().toInt(&okX);
        e.y = lines[3 * k + 3].trimmed().toInt(&okY);
        if (!okX || !okY)
            return fail(error, QString::fromUtf8("la posición del elemento \"%1\" no es un número").arg(e.file));
        elements.push_back(e);
    }
    return true;
}

QList<QPair<QString, QString>> labelReplacements(const LabelValues &v)
{
    QList<QPair<QString, QString>> out;
    for (int i = 0; i < v.qsos.size(); ++i) {
        const QString n = QString::number(i + 1);
        const LabelQso &q = v.qsos[i];
        out.append({"[mo" + n + "]", alignedRight(q.mode, 4)});
        out.append({"[da" + n + "]", q.date});
        out.append({"[ut" + n + "]", q.time});
        out.append({"[ba" + n + "]", alignedRight(q.band, 4)});
        out.append({"[rs" + n + "]", alignedRight(q.report, 3)});
        out.append({"[qs" + n + "]", q.qsl});
    }
    out.append({"[MIINDI]", v.own + ' '});
    out.append({"[SUINDI]", v.call});
    out.append({"[mensaje]", v.comment});
    out.append({"[VIA]", v.route.isEmpty() ? QString() : QStringLiteral(" via>> ")});
    out.append({"[VIAQRZ]", v.route});
    for (int n = 2; n <= 7; ++n)
        for (const char *p : {"qs", "rs", "ba", "ut", "da", "mo"})
            out.append({'[' + QLatin1String(p) + QString::number(n) + ']', QString()});
    return out;
}

void RearchAndReplace(QTextDocument *doc, const QString &search, const QString &replacement)
{
    QTextCursor found = doc->find(search, 0);
    while (!found.isNull()) {
        found.insertText(replacement);
        found = doc->find(search, found.position());
    }
}
