#pragma once

#include <QString>

// The body of the response to a GET of url, as text, whatever the response's status; the empty
// text on any failure (no connection, no answer within ten seconds, a broken transfer, a url that
// is not a web address). Never raises an error. The window that calls it keeps painting while it
// waits, but takes no input.
QString HttpGetText(const QString& url);
