#pragma once

#include <QString>

class OskaroProgram;

// Help topics of the help file, as passed to the help viewer after the "Help Path" folder.
inline constexpr char kInvoiceSetupHelp[] = "Tovira-Help.chm::/Invoice Setup.htm";
inline constexpr char kLetterheadSetupHelp[] = "Tovira-Help.chm::/Letterhead Setup.htm";
inline constexpr char kBillingSetupHelp[] = "Tovira-Help.chm::/Billing Setup.htm";
inline constexpr char kDatabaseSetupHelp[] = "Tovira-Help.chm::/Database Setup.htm";

// The parameter given to the help viewer: the "Help Path" folder followed by the topic.
QString helpViewerParameters(const QString& helpPath, const QString& topic);

// Opens one page of the help file in the help viewer.
void ShowHelpTopic(OskaroProgram& program, const QString& topic);
