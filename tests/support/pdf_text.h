#pragma once
#include <QString>
#include <QStringList>
#include <vector>

// What poppler-utils read from a PDF file: words with their boxes in points.
struct PdfWord
{
    int page = 0; // from 0
    QString text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

struct PdfPage
{
    double width = 0, height = 0;
};

struct PdfText
{
    std::vector<PdfPage> pages;
    std::vector<PdfWord> words;
    // Words of one page in reading order.
    std::vector<PdfWord> onPage(int page) const;
    const PdfWord *find(const QString &text, int page = -1) const;
};

// pdftotext -bbox; empty pages when the file cannot be read.
PdfText readPdfText(const QString &pdfPath);
// Standard output of a program (unrtf, pdfinfo) run on the arguments.
QString runTool(const QString &program, const QStringList &arguments);
constexpr double kPointsPerMm = 72.0 / 25.4;
