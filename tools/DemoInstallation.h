#pragma once

#include <QString>

// The port on 127.0.0.1 where the demo's web server publishes its update.
inline constexpr int kDemoUpdatePort = 8765;

// Lays out a folder like a real installation: <folder>/Tovira holds the programs, the main
// database, the letterhead, setup and help folders; <folder>/platform is its own platform root,
// with a registry seeded with every value no program writes and the help viewer in its Windows
// folder. <folder>/web is what the maker's web server publishes: a newer version and its setup
// program, signed with a key made for this demo, whose public key the registry holds;
// <folder>/web-server/nginx.conf serves it on 127.0.0.1. programsFolder holds the built
// programs. Returns false with the reason in error.
bool createDemoInstallation(const QString& folder, const QString& programsFolder, QString* error);

// Creates a main database at path with the main program's lookup tables, and with the demo's
// rows when withDemoRows. An existing file is refused.
bool createMainDatabase(const QString& path, bool withDemoRows, QString* error);
