#pragma once

#include <QList>
#include <QRectF>
#include <QString>

// Reads a PDF file back with the tools of poppler-utils, as a user's PDF viewer would see it.

struct PdfWord {
    QString text;
    QRectF box;  // points from the page's top left corner
    int page = 0;
};

// Every word with its box (pdftotext -bbox).
QList<PdfWord> pdfWords(const QString& path);
// The words of a page as one text.
QString pdfText(const QString& path, int page = 0);
// A line of pdfinfo without its name: "Page size", "Pages", "Title".
QString pdfInfo(const QString& path, const QString& field);
// The fonts of the file and whether each is embedded (pdffonts): "DejaVuSans: yes".
QStringList pdfFonts(const QString& path);
// How many pictures the file holds (pdfimages -list).
int pdfImageCount(const QString& path);

// Points on the paper from twips of a report with the usual margin of 360 twips.
inline double pointsFromTwips(double twips) { return (twips + 360) / 20.0; }
