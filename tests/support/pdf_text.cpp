#include "pdf_text.h"

#include <QProcess>
#include <QRegularExpression>

std::vector<PdfWord> PdfText::onPage(int page) const
{
    std::vector<PdfWord> out;
    for (const PdfWord &w : words)
        if (w.page == page)
            out.push_back(w);
    return out;
}

const PdfWord *PdfText::find(const QString &text, int page) const
{
    for (const PdfWord &w : words)
        if (w.text == text && (page < 0 || w.page == page))
            return &w;
    return nullptr;
}

QString runTool(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(program, arguments);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

PdfText readPdfText(const QString &pdfPath)
{
    PdfText out;
    const QString html = runTool("pdftotext", {"-bbox", pdfPath, "-"});
    static const QRegularExpression tag(
        R"re(<page width="([\d.]+)" height="([\d.]+)">|<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    auto it = tag.globalMatch(html);
    while (it.hasNext()) {
        const auto m = it.next();
        if (!m.captured(1).isEmpty()) {
            out.pages.push_back({m.captured(1).toDouble(), m.captured(2).toDouble()});
            continue;
        }
        PdfWord w;
        w.page = int(out.pages.size()) - 1;
        w.xMin = m.captured(3).toDouble();
        w.yMin = m.captured(4).toDouble();
        w.xMax = m.captured(5).toDouble();
        w.yMax = m.captured(6).toDouble();
        w.text = m.captured(7).replace("&amp;", "&").replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"");
        out.words.push_back(w);
    }
    return out;
}
