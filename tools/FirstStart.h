#pragma once

#include <QString>

// What the package installs, which a user's first start builds on.
struct PackageLayout {
    QString programsFolder;  // the programs, by the names they start each other with
    QString helpFolder;      // holds the help file Tovira-Help.chm
    QString defaultsFile;    // registry file of the settings every user starts with
    QString companyFile;     // the administrator's registry file for every user; may be missing
    QString version;
};

// The user's own installation folder, inside the platform root.
QString userInstallationFolder();

// A user's first start: when the platform root holds no registry store yet, makes the user's
// installation folder with links to the programs and writable "Company Letterhead", "Setup" and
// "Database" folders, and seeds the store from the defaults file, then the company file when there
// is one, then "Application Path" (that folder), "Help Path" and "Version Number". Does nothing
// when the store exists; never replaces a file, link or folder that is there. Another first start
// at the same moment is no fault. Returns false with the reason in error; the store is then not
// made.
bool prepareFirstStart(const PackageLayout& package, QString* error);
