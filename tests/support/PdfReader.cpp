/*
 * Reads PDFs back by running poppler-utils tools and parsing their text output. Words and boxes
 * come from pdftotext's bounding box listing, fields from pdfinfo, font lines from pdffonts and
 * the image count from pdfimages. Each call starts a new process and waits up to 30 seconds for
 * it.
 */
#include "tests/support/PdfReader.h"

#include <QProcess>
#include <QRegularExpression>

namespace {

QString toolOutput(const QString& tool, const QStringList& arguments) {
    QProcess process;
    process.start(tool, arguments);
    // After a timeout only a warning is logged, and whatever output arrived is still parsed.
    if (!process.waitForFinished(30000)) qWarning("%s did not finish", qPrintable(tool));
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString unescaped(QString text) {
    // &amp; is replaced last, so "&amp;lt;" becomes "&lt;", not "<".
    return text.replace("&lt;", "<")
        .replace("&gt;", ">")
        .replace("&quot;", "\"")
        .replace("&amp;", "&");
}

}  // namespace

QList<PdfWord> pdfWords(const QString& path) {
    static const QRegularExpression word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    QList<PdfWord> words;
    // page starts at -1 and each "<page" line raises it, so words on the first page carry 0.
    int page = -1;
    for (const QString& line : toolOutput("pdftotext", {"-bbox", path, "-"}).split('\n')) {
        if (line.trimmed().startsWith("<page ")) ++page;
        const QRegularExpressionMatch match = word.match(line);
        if (!match.hasMatch()) continue;
        const double left = match.captured(1).toDouble();
        // Corners become an origin and a size: xMin 72 and xMax 100 give a left of 72 and a width
        // of 28.
        const double top = match.captured(2).toDouble();
        words.append({unescaped(match.captured(5)),
                      QRectF(left, top, match.captured(3).toDouble() - left,
                             match.captured(4).toDouble() - top),
                      page});
    }
    return words;
}

QString pdfText(const QString& path, int page) {
    QStringList texts;
    for (const PdfWord& word : pdfWords(path))
        if (word.page == page) texts << word.text;
    return texts.join(' ');
}

QString pdfInfo(const QString& path, const QString& field) {
    for (const QString& line : toolOutput("pdfinfo", {path}).split('\n'))
        if (line.startsWith(field + ":")) return line.mid(field.size() + 1).trimmed();
    return {};
}

QStringList pdfFonts(const QString& path) {
    QStringList fonts;
    // After two heading lines: name, type words, encoding, then emb sub uni and the object id.
    const QStringList lines = toolOutput("pdffonts", {path}).split('\n', Qt::SkipEmptyParts);
    for (const QString& line : lines.mid(2)) {
        const QStringList columns = line.split(' ', Qt::SkipEmptyParts);
        // The name is the first column, and the emb column is counted from the end, so a type of
        // several words does not shift it: a line ending "yes yes yes 12 0" has emb fifth from the
        // end.
        if (columns.size() >= 6) fonts << columns.first() + ": " + columns[columns.size() - 5];
    }
    return fonts;
}

int pdfImageCount(const QString& path) {
    const QStringList lines =
        toolOutput("pdfimages", {"-list", path}).split('\n', Qt::SkipEmptyParts);
    // pdfimages -list prints two heading lines and then one line per image; fewer lines give 0.
    return int(std::max<qsizetype>(lines.size() - 2, 0));
}
