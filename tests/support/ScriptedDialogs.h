#pragma once

#include <optional>

#include <QList>

#include "platform/ui/Dialogs.h"

// Returns prepared choices; an empty choice stands for Cancel. Each request is recorded, and a
// dialog with no choice prepared fails the test, as does a file choice that the request's flags
// would not let the user make.
class ScriptedDialogs : public Dialogs {
public:
    std::optional<FontChoice> chooseFont(const FontChoice& initial) override;
    std::optional<std::uint32_t> chooseColor(std::uint32_t initial) override;
    std::optional<FileChoice> chooseSaveFile(const FileDialogRequest& request) override;
    std::optional<FileChoice> chooseOpenFile(const FileDialogRequest& request) override;

    QList<std::optional<FontChoice>> fonts;
    QList<std::optional<std::uint32_t>> colors;
    QList<std::optional<FileChoice>> files;

    QList<FontChoice> fontRequests;
    QList<std::uint32_t> colorRequests;
    QList<FileDialogRequest> saveRequests;
    QList<FileDialogRequest> openRequests;
};
