#pragma once

#include <cstdint>
#include <optional>

#include <QString>

// Font, colour and file dialogs. Every choice returns no value when the user cancels, so each
// caller can tell a cancel apart from a choice.
struct FontChoice {
    QString name;
    double size = 0;  // points
    bool bold = false;
    bool italic = false;
};

struct FileDialogRequest {
    QString title;
    QString filter;         // "Description|pattern;pattern|Description|pattern"
    QString initialFolder;  // may use backslashes
    QString fileName;       // preset file name
    QString defaultSuffix;  // with or without the dot
    bool confirmOverwrite = false;
    // Asks before a file that does not exist yet is chosen.
    bool confirmCreate = false;
    // Only a file in a folder that exists can be chosen.
    bool pathMustExist = false;
    // Never a read-only file, nor one in a folder that cannot be written to.
    bool noReadOnlyReturn = false;
};

struct FileChoice {
    QString path;      // full path
    QString fileName;  // the file name alone
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual std::optional<FontChoice> chooseFont(const FontChoice& initial) = 0;
    // Colours are Windows colour numbers, 0x00BBGGRR.
    virtual std::optional<std::uint32_t> chooseColor(std::uint32_t initial) = 0;
    virtual std::optional<FileChoice> chooseSaveFile(const FileDialogRequest& request) = 0;
    virtual std::optional<FileChoice> chooseOpenFile(const FileDialogRequest& request) = 0;
};

// Qt's dialogs, modal over the active window. The file dialogs show each filter by its
// description alone, as the request gives it; a choice that the request's flags refuse is told
// and the dialog shown again.
class QtDialogs : public Dialogs {
public:
    std::optional<FontChoice> chooseFont(const FontChoice& initial) override;
    std::optional<std::uint32_t> chooseColor(std::uint32_t initial) override;
    std::optional<FileChoice> chooseSaveFile(const FileDialogRequest& request) override;
    std::optional<FileChoice> chooseOpenFile(const FileDialogRequest& request) override;
};

// Why the request's flags refuse the file at path, or an empty text when they allow it.
QString fileChoiceProblem(const FileDialogRequest& request, const QString& path);

// "Description|pattern;pattern|..." as Qt's file dialogs take it: "Image Files (*.bmp)|*.bmp"
// gives "Image Files (*.bmp) (*.bmp)", shown as its description alone, "Image Files (*.bmp)". A
// lone entry without a pattern is its own pattern: "Tovira.mdb" gives "Tovira.mdb (Tovira.mdb)".
QString qtFileFilter(const QString& filter);
