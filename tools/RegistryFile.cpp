/*
 * Reads registry files into a list of changes and writes keys of the store back out as registry
 * files. An import splits the raw bytes into lines, UTF-16LE after its byte order mark or else
 * UTF-8. RegistryFileParser then walks those lines once, tracking the current [key] section and
 * appending one RegistryChange per section or value line; the first fault stops it with the file
 * name and line number. applyRegistryChanges replays the list inside one store transaction, and
 * every change except a tree deletion first creates or opens its key. Export reads the key tree
 * from the store and renders one section per key, each value as quoted text, dword: or a wrapped
 * hex list, giving UTF-8 that inRegistryEditorForm can recode to UTF-16LE with CRLF.
 */
#include "tools/RegistryFile.h"

#include <algorithm>

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QtEndian>

namespace {

// Compared with the first line after trimming, and written as the first line of every export.
constexpr char kHeader[] = "Windows Registry Editor Version 5.00";
constexpr char kRootName[] = "HKEY_LOCAL_MACHINE";
// Accepted on reading by keyPathBelowRoot in any case; exports always write the long name.
constexpr char kShortRootName[] = "HKLM";
// Hex data lines are wrapped before they grow longer than this.
constexpr qsizetype kLineWidth = 80;

// A null error pointer means the caller wants no message; every public function here reports
// through this.
void report(QString* error, const QString& message) {
    if (error) *error = message;
}

// Limits of the registry: longer names or deeper keys no registry editor writes.
constexpr qsizetype kMaxKeyNameLength = 255;
// Depth counts the names of the path below the root, so "A\B" is two levels.
constexpr qsizetype kMaxKeyDepth = 512;
constexpr qsizetype kMaxValueNameLength = 16383;

// The lines of a file, without their line ends, still in the file's encoding.
struct FileLines {
    // The raw bytes of each line, its line end removed; lineText decodes one at a time, so a bad
    // line is reported with its own number.
    QList<QByteArray> lines;
    QStringConverter::Encoding encoding = QStringConverter::Utf8;
};

// Splits text of one-byte or two-byte (little-endian) code units at its line feeds; a carriage
// return before a line feed goes with it.
QList<QByteArray> splitAtLineFeeds(QByteArrayView text, qsizetype unitSize) {
    // With unitSize 1 these views are just "\n" and "\r"; with unitSize 2 they are the UTF-16LE
    // code units for LF and CR.
    const QByteArrayView lineFeed("\n\0", unitSize);
    const QByteArrayView carriageReturn("\r\0", unitSize);
    QList<QByteArray> lines;
    qsizetype start = 0;
    // Steps a whole code unit at a time, so a 0x0A byte inside another UTF-16 unit is never taken
    // for a line feed; a trailing odd byte is never matched and stays in the last line.
    for (qsizetype i = 0; i + unitSize <= text.size(); i += unitSize) {
        if (text.sliced(i, unitSize) != lineFeed) continue;
        lines.append(text.sliced(start, i - start).toByteArray());
        start = i + unitSize;
    }
    // Text after the last line feed becomes a final line; text ending in a line feed adds no empty
    // line, and empty text gives no lines at all.
    if (start < text.size()) lines.append(text.sliced(start).toByteArray());
    for (QByteArray& line : lines) {
        // Only one carriage return is dropped, so a line ending in "\r\r\n" keeps one.
        if (line.endsWith(carriageReturn)) line.chop(unitSize);
    }
    return lines;
}

// UTF-16LE after its byte order mark, as the registry editor writes, or else UTF-8 (an optional
// byte order mark dropped).
FileLines splitLines(QByteArrayView content) {
    // The UTF-16LE mark is checked first; the encoding is kept so lineText decodes every line the
    // same way.
    if (content.startsWith("\xFF\xFE"))
        return {splitAtLineFeeds(content.sliced(2), 2), QStringConverter::Utf16LE};
    if (content.startsWith("\xEF\xBB\xBF")) content = content.sliced(3);
    return {splitAtLineFeeds(content, 1), QStringConverter::Utf8};
}

// True only for 1 to maxLength characters of 0-9, a-f or A-F; a sign, a space or a 0x prefix
// fails, so the later toUInt calls never see them.
bool isHexDigits(const QString& text, qsizetype maxLength) {
    const auto isHexDigit = [](QChar c) {
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
               (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
               (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
    };
    return !text.isEmpty() && text.size() <= maxLength &&
           std::all_of(text.cbegin(), text.cend(), isHexDigit);
}

// Reads a registry file line by line into changes; the first fault ends it.
class RegistryFileParser {
public:
    // The fields below carry state from line to line, so a parser reads its content once, through
    // parse.
    RegistryFileParser(const QByteArray& content, const QString& fileName)
        : m_file(splitLines(content)), m_fileName(fileName) {}

    std::optional<QList<RegistryChange>> parse(QString* error) {
        if (!parseAllLines()) {
            report(error, QStringLiteral("%1, line %2: %3")
                              .arg(m_fileName, QString::number(m_lineNumber), m_error));
            return std::nullopt;
        }
        return m_changes;
    }

private:
    bool parseAllLines() {
        m_lineNumber = 1;
        const auto header = m_file.lines.isEmpty() ? std::optional<QString>() : lineText(0);
        if (!header || header->trimmed() != QLatin1String(kHeader))
            return fail(QStringLiteral("expected the first line \"%1\"").arg(kHeader));
        // m_index is a field because withContinuationLines moves it past the lines it consumes, so
        // this loop resumes after them.
        for (m_index = 1; m_index < m_file.lines.size(); ++m_index) {
            m_lineNumber = m_index + 1;
            const auto text = lineText(m_index);
            // Each line is trimmed, so indentation and trailing spaces never matter.
            if (!text || !parseLine(text->trimmed())) return false;
        }
        return true;
    }

    std::optional<QString> lineText(qsizetype index) {
        const QByteArray& bytes = m_file.lines.at(index);
        // Each line stands alone: a character cut off at its end is no character.
        QStringDecoder decoder(m_file.encoding, QStringConverter::Flag::Stateless);
        QString text = decoder(bytes);
        // An odd byte count in UTF-16LE leaves half a code unit, which is treated as a decoding
        // fault as well.
        const bool cut = m_file.encoding == QStringConverter::Utf16LE && bytes.size() % 2 != 0;
        if (!decoder.hasError() && !cut) return text;
        // Set here as well because continuation lines are read outside the main loop's numbering.
        m_lineNumber = index + 1;
        fail(QStringLiteral("the text is not %1").arg(QLatin1String(decoder.name())));
        return std::nullopt;
    }

    bool parseLine(const QString& line) {
        // A line starting with ; is a comment.
        if (line.isEmpty() || line.startsWith(QLatin1Char(';'))) return true;
        if (line.startsWith(QLatin1Char('['))) return parseSection(line);
        if (line.startsWith(QLatin1Char('"')) || line.startsWith(QLatin1Char('@')))
            return parseValueLine(line);
        return fail(
            QStringLiteral("expected a [key], a \"value\"=, @=, a comment or a blank line"));
    }

    // "[HKEY_LOCAL_MACHINE\path]" opens a key, "[-HKEY_LOCAL_MACHINE\path]" deletes its tree.
    bool parseSection(const QString& line) {
        if (!line.endsWith(QLatin1Char(']')))
            return fail(QStringLiteral("missing ] after the key name"));
        // Strips the brackets, so "[-HKLM\A]" leaves "-HKLM\A".
        QString name = line.mid(1, line.size() - 2);
        const bool deleting = name.startsWith(QLatin1Char('-'));
        if (deleting) name.remove(0, 1);
        // keyPathBelowRoot writes its message straight into m_error, so that message becomes the
        // parse error.
        const auto path = keyPathBelowRoot(name, &m_error);
        if (!path || !withinKeyLimits(*path)) return false;
        if (deleting) {
            // A bare [-HKEY_LOCAL_MACHINE] maps to the empty path and is refused here.
            if (path->isEmpty()) return fail(QStringLiteral("a root key cannot be deleted"));
            // After a deleted tree no key is current, so value lines up to the next [key] are
            // refused.
            m_key.reset();
            m_changes.append({RegistryChange::Kind::DeleteKeyTree, *path, {}, {}, {}});
        } else {
            m_key = *path;
            // A section records CreateKey even when no values follow, so an empty key is still
            // made on import.
            m_changes.append({RegistryChange::Kind::CreateKey, *path, {}, {}, {}});
        }
        return true;
    }

    bool withinKeyLimits(const QString& path) {
        if (path.contains(QChar::Null)) return fail(QStringLiteral("a key name holds a NUL"));
        // keyPathBelowRoot has already refused empty parts, so "A\B\C" counts as three names.
        const QStringList names = path.split(QLatin1Char('\\'));
        if (names.size() > kMaxKeyDepth)
            return fail(QStringLiteral("the key is %1 levels deep, more than the %2 a registry "
                                       "holds")
                            .arg(names.size())
                            .arg(kMaxKeyDepth));
        for (const QString& name : names) {
            if (name.size() > kMaxKeyNameLength)
                return fail(QStringLiteral("a key name of %1 characters is longer than the %2 a "
                                           "registry allows")
                                .arg(name.size())
                                .arg(kMaxKeyNameLength));
        }
        return true;
    }

    // "name"=data or @=data, where data is "text", dword:, hex:, hex(n): or - (delete).
    bool parseValueLine(const QString& line) {
        if (!m_key) return fail(QStringLiteral("a value outside a [key] section"));
        qsizetype pos = 0;
        QString name;
        // @ stands for the default value, which is kept as the empty name.
        if (line.startsWith(QLatin1Char('@'))) {
            pos = 1;
        } else {
            const auto quoted = readQuoted(line, pos);
            if (!quoted) return false;
            name = *quoted;
        }
        if (name.size() > kMaxValueNameLength)
            return fail(QStringLiteral("a value name of %1 characters is longer than the %2 a "
                                       "registry allows")
                            .arg(name.size())
                            .arg(kMaxValueNameLength));
        // Whitespace may surround =, so "\"x\" = dword:1" parses.
        const QString rest = line.mid(pos).trimmed();
        if (!rest.startsWith(QLatin1Char('=')))
            return fail(QStringLiteral("expected = after the value name"));
        const QString data = rest.mid(1).trimmed();
        // A lone - deletes the value; that change carries no type or data.
        if (data == QLatin1String("-")) {
            m_changes.append({RegistryChange::Kind::DeleteValue, *m_key, name, {}, {}});
            return true;
        }
        const auto value = parseData(data);
        if (!value) return false;
        m_changes.append(
            {RegistryChange::Kind::SetValue, *m_key, name, value->first, value->second});
        return true;
    }

    // A quoted text starting at pos, with the escapes \\ and \"; pos ends after the closing quote.
    std::optional<QString> readQuoted(const QString& line, qsizetype& pos) {
        QString text;
        // pos starts on the opening quote, which the first increment skips.
        for (++pos; pos < line.size(); ++pos) {
            QChar c = line.at(pos);
            if (c == QLatin1Char('"')) {
                ++pos;
                return text;
            }
            // A backslash as the last character leaves pos at the end; the loop then stops and
            // reports the missing closing quote.
            if (c == QLatin1Char('\\') && ++pos < line.size()) {
                c = line.at(pos);
                if (c != QLatin1Char('\\') && c != QLatin1Char('"')) {
                    fail(QStringLiteral("unknown escape \\%1 (only \\\\ and \\\" are known)")
                             .arg(c));
                    return std::nullopt;
                }
            }
            text += c;
        }
        fail(QStringLiteral("missing closing quote"));
        return std::nullopt;
    }

    std::optional<std::pair<RegistryType, QByteArray>> parseData(const QString& data) {
        if (data.startsWith(QLatin1Char('"'))) return parseStringData(data);
        // The prefix matches in any case; the digits are all that follows the colon, so "dword: 1"
        // fails on its space.
        if (data.startsWith(QLatin1String("dword:"), Qt::CaseInsensitive))
            return parseDword(data.mid(6));
        if (data.startsWith(QLatin1String("hex"), Qt::CaseInsensitive)) return parseHexData(data);
        fail(QStringLiteral("expected \"text\", dword:, hex:, hex(n): or - after ="));
        return std::nullopt;
    }

    std::optional<std::pair<RegistryType, QByteArray>> parseStringData(const QString& data) {
        qsizetype pos = 0;
        const auto text = readQuoted(data, pos);
        if (!text) return std::nullopt;
        if (pos != data.size()) {
            fail(QStringLiteral("unexpected text after the closing quote"));
            return std::nullopt;
        }
        // The text is stored in the local 8-bit encoding with no terminating NUL;
        // showsAsQuotedText checks the same round trip on export.
        return std::pair{RegistryType::String, text->toLocal8Bit()};
    }

    std::optional<std::pair<RegistryType, QByteArray>> parseDword(const QString& digits) {
        if (!isHexDigits(digits, 8)) {
            fail(QStringLiteral("dword: needs 1 to 8 hexadecimal digits"));
            return std::nullopt;
        }
        QByteArray bytes(4, '\0');
        // Eight hex digits always fit in 32 bits, so toUInt cannot overflow; dword:1 gives the
        // bytes 01 00 00 00.
        qToLittleEndian(digits.toUInt(nullptr, 16), bytes.data());
        return std::pair{RegistryType::Dword, bytes};
    }

    // hex: is binary data, hex(n): data of type n; the byte list may go on over lines that end
    // in a backslash.
    std::optional<std::pair<RegistryType, QByteArray>> parseHexData(const QString& firstLine) {
        // Group 1 is the optional type number and group 2 all text after the colon, so
        // "hex(2):41,00" gives "2" and "41,00".
        static const QRegularExpression hexForm(
            QStringLiteral("^hex(?:\\(([0-9A-Fa-f]{1,8})\\))?:(.*)$"),
            QRegularExpression::CaseInsensitiveOption);
        const auto match = hexForm.match(firstLine);
        if (!match.hasMatch()) {
            fail(QStringLiteral("expected hex: or hex(n): before the bytes"));
            return std::nullopt;
        }
        const auto type = hexType(match.captured(1));
        if (!type) return std::nullopt;
        const auto byteList = withContinuationLines(match.captured(2));
        if (!byteList) return std::nullopt;
        const auto bytes = parseByteList(*byteList);
        if (!bytes) return std::nullopt;
        return std::pair{*type, *bytes};
    }

    std::optional<RegistryType> hexType(const QString& number) {
        // An unmatched group is null, so a plain hex: means binary data.
        if (number.isNull()) return RegistryType::Binary;
        const uint type = number.toUInt(nullptr, 16);
        // Only numbers from RegistryType::String to RegistryType::Dword are kept; any other type
        // number fails.
        if (type >= static_cast<uint>(RegistryType::String) &&
            type <= static_cast<uint>(RegistryType::Dword))
            return static_cast<RegistryType>(type);
        fail(QStringLiteral("unsupported value type hex(%1): only hex(1) to hex(4) are kept")
                 .arg(number));
        return std::nullopt;
    }

    // A trailing backslash joins the next line, both trimmed: "01,02,\" followed by "  03" gives
    // "01,02,03".
    std::optional<QString> withContinuationLines(QString text) {
        text = text.trimmed();
        while (text.endsWith(QLatin1Char('\\'))) {
            if (m_index + 1 >= m_file.lines.size()) {
                fail(QStringLiteral("the file ends inside a continued line"));
                return std::nullopt;
            }
            // Advances m_index, so parseAllLines skips the lines consumed here.
            const auto next = lineText(++m_index);
            if (!next) return std::nullopt;
            text.chop(1);
            text += next->trimmed();
        }
        return text;
    }

    std::optional<QByteArray> parseByteList(const QString& list) {
        QByteArray bytes;
        // An empty list, as in "hex:", is zero bytes, not an error.
        if (list.isEmpty()) return bytes;
        // A trailing comma leaves an empty item, which fails the two-digit check.
        for (const QString& item : list.split(QLatin1Char(','))) {
            const QString byte = item.trimmed();
            if (!isHexDigits(byte, 2)) {
                fail(QStringLiteral("\"%1\" is not a byte: expected two hexadecimal digits")
                         .arg(byte));
                return std::nullopt;
            }
            bytes.append(static_cast<char>(byte.toUInt(nullptr, 16)));
        }
        return bytes;
    }

    // Always returns false, so callers can write return fail(...).
    bool fail(const QString& message) {
        m_error = message;
        return false;
    }

    FileLines m_file;
    QString m_fileName;
    qsizetype m_index = 0;
    // Counted from 1, for messages only.
    qsizetype m_lineNumber = 1;
    std::optional<QString> m_key;  // the key of the current section, none after a deletion
    QList<RegistryChange> m_changes;
    QString m_error;
};

// Deleting a tree needs no key; every other change first creates or opens its key, and for
// CreateKey that is the whole change (the default case).
bool applyChange(RegistryStore& store, const RegistryChange& change) {
    if (change.kind == RegistryChange::Kind::DeleteKeyTree)
        return store.deleteKeyTree(RootKey::LocalMachine, change.keyPath);
    auto key = store.createKey(RootKey::LocalMachine, change.keyPath);
    if (!key) return false;
    switch (change.kind) {
        case RegistryChange::Kind::SetValue:
            return store.setValue(*key, change.valueName, change.type, change.data);
        case RegistryChange::Kind::DeleteValue:
            return store.deleteValue(*key, change.valueName);
        default:
            return true;
    }
}

// The empty path names the root itself.
QString fullKeyName(const QString& path) {
    return path.isEmpty() ? QString::fromLatin1(kRootName)
                          : QLatin1String(kRootName) + QLatin1Char('\\') + path;
}

// A name or text can stand in a line of the file when no line end is inside it.
bool fitsOnALine(const QString& text) {
    return !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'));
}

// Backslashes are doubled before quotes are escaped, so the backslash added for a quote is not
// doubled again; a"b becomes "a\"b", which readQuoted reads back as a"b.
QString quoted(QString text) {
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    text.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// A REG_SZ shows as a quoted text only when that text gives back exactly its bytes.
bool showsAsQuotedText(const QByteArray& data) {
    // A NUL cannot stand in a quoted text, so such data falls to the hex(n): form.
    if (data.contains('\0')) return false;
    const QString text = QString::fromLocal8Bit(data);
    // Text whose bytes change when recoded through the local encoding also falls to hex, so a
    // later import gives back the same bytes.
    return fitsOnALine(text) && text.toLocal8Bit() == data;
}

// The bytes as a hex list, wrapped with continuation lines; lead is the text before them.
QString hexList(const QString& lead, const QByteArray& data) {
    QString text = lead;
    qsizetype lineLength = lead.size();
    for (qsizetype i = 0; i < data.size(); ++i) {
        const bool last = i + 1 == data.size();
        // A byte takes 3 characters with its comma, the last one 2; the line wraps when it would
        // pass kLineWidth - 1, leaving room for the backslash. At length 77, a byte that is not
        // the last would reach 80 and wraps.
        if (lineLength + (last ? 2 : 3) > kLineWidth - 1) {
            text += QLatin1String("\\\n  ");
            // A continuation line starts with its two-space indent.
            lineLength = 2;
        }
        // Always two lowercase hex digits, zero-padded.
        text += QStringLiteral("%1").arg(static_cast<uchar>(data.at(i)), 2, 16, QLatin1Char('0'));
        if (!last) text += QLatin1Char(',');
        lineLength += last ? 2 : 3;
    }
    return text;
}

QString valueLine(const RegistryValue& value) {
    const QString lead =
        (value.name.isEmpty() ? QStringLiteral("@") : quoted(value.name)) + QLatin1Char('=');
    if (value.type == RegistryType::String && showsAsQuotedText(value.data))
        return lead + quoted(QString::fromLocal8Bit(value.data));
    // Dword data that is not exactly 4 bytes goes to the hex(n): form, so no byte is lost.
    if (value.type == RegistryType::Dword && value.data.size() == 4)
        return lead + QStringLiteral("dword:%1")
                          .arg(qFromLittleEndian<quint32>(value.data.constData()), 8, 16,
                               QLatin1Char('0'));
    if (value.type == RegistryType::Binary)
        return hexList(lead + QLatin1String("hex:"), value.data);
    // Any other type is written as hex(n): with n in lowercase hex and no padding.
    return hexList(lead + QStringLiteral("hex(%1):").arg(static_cast<uint>(value.type), 0, 16),
                   value.data);
}

std::optional<QString> keySection(const RegistryKeyContents& key, QString* error) {
    QString section = QLatin1Char('[') + fullKeyName(key.path) + QLatin1String("]\n");
    // Every value line is built even after a name fails; the whole section is dropped only at the
    // end.
    bool fits = fitsOnALine(key.path);
    for (const RegistryValue& value : key.values) {
        fits = fits && fitsOnALine(value.name);
        section += valueLine(value) + QLatin1Char('\n');
    }
    // A blank line follows each section.
    if (fits) return section + QLatin1Char('\n');
    report(error,
           QStringLiteral("%1 holds a name with a line end, which a registry file cannot show")
               .arg(fullKeyName(key.path)));
    return std::nullopt;
}

}  // namespace

std::optional<QList<RegistryChange>> parseRegistryFile(const QByteArray& content,
                                                       const QString& fileName, QString* error) {
    return RegistryFileParser(content, fileName).parse(error);
}

bool applyRegistryChanges(RegistryStore& store, const QList<RegistryChange>& changes,
                          QString* error) {
    // The loop stops at the first change that fails; the transaction's result is this function's
    // result.
    const bool applied = store.transaction([&] {
        for (const RegistryChange& change : changes) {
            if (!applyChange(store, change)) return false;
        }
        return true;
    });
    if (!applied)
        report(error, QStringLiteral("cannot write the registry store: %1").arg(store.lastError()));
    return applied;
}

bool importRegistryFile(RegistryStore& store, const QString& fileName, QString* error) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        report(error, QStringLiteral("cannot read %1: %2").arg(fileName, file.errorString()));
        return false;
    }
    // The whole file is parsed before the store is touched, so a malformed file changes nothing.
    const auto changes = parseRegistryFile(file.readAll(), fileName, error);
    return changes && applyRegistryChanges(store, *changes, error);
}

std::optional<QByteArray> exportRegistry(RegistryStore& store, const QString& keyPath,
                                         QString* error) {
    const auto tree = store.readTree(RootKey::LocalMachine, keyPath);
    if (!tree) {
        report(error, QStringLiteral("cannot read the registry store: %1").arg(store.lastError()));
        return std::nullopt;
    }
    // An empty tree is taken to mean the key is not there.
    if (tree->isEmpty()) {
        report(error, QStringLiteral("the key %1 does not exist").arg(fullKeyName(keyPath)));
        return std::nullopt;
    }
    QString text = QLatin1String(kHeader) + QLatin1String("\n\n");
    for (const RegistryKeyContents& key : *tree) {
        // The root key always exists; it is worth a section only when it holds values.
        if (key.path.isEmpty() && key.values.isEmpty()) continue;
        const auto section = keySection(key, error);
        if (!section) return std::nullopt;
        text += *section;
    }
    return text.toUtf8();
}

QByteArray inRegistryEditorForm(const QByteArray& utf8File) {
    QString text = QString::fromUtf8(utf8File);
    // Export writes bare LF line ends, and each one becomes CRLF.
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    // WriteBom puts FF FE before the text, the mark splitLines looks for on import.
    QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    return encoder(text);
}

std::optional<QString> keyPathBelowRoot(const QString& fullName, QString* error) {
    // "HKLM\Software\A\" gives the root "HKLM" and, once the trailing backslash is chopped, the
    // path "Software\A"; a name with no backslash gives the empty path, the root.
    const QString root = fullName.section(QLatin1Char('\\'), 0, 0);
    QString path = fullName.section(QLatin1Char('\\'), 1);
    if (root.compare(QLatin1String(kRootName), Qt::CaseInsensitive) != 0 &&
        root.compare(QLatin1String(kShortRootName), Qt::CaseInsensitive) != 0) {
        report(error,
               QStringLiteral("the root key \"%1\" is not kept: only %2 is").arg(root, kRootName));
        return std::nullopt;
    }
    if (path.endsWith(QLatin1Char('\\'))) path.chop(1);
    // A doubled or leading backslash below the root, as in "HKLM\A\\B", leaves an empty part and
    // fails.
    if (!path.isEmpty() && path.split(QLatin1Char('\\')).contains(QString())) {
        report(error, QStringLiteral("the key name \"%1\" holds an empty part").arg(fullName));
        return std::nullopt;
    }
    return path;
}
