#pragma once

#include <compare>

#include <QString>

// How a published version text stands to the installed one: compared as plain texts, character
// code by character code from the left, a text that is a proper prefix of the other being the
// smaller. No numeric reading of the parts, so "1.10.0" is smaller than "1.9.0", and a failed
// fetch (the empty text) is smaller than any installed version.
std::strong_ordering compareVersionTexts(const QString& published, const QString& installed);
