#pragma once
#include <QString>
#include <curl/curl.h>

// What a failed libcurl transfer tells the user: a Spanish reason for the
// failures a user can do something about, empty for the others.
QString transferReason(CURLcode code);

// The reason followed by the library's own text in brackets (its error
// buffer, or its text for the code when the buffer is empty); the library's
// text alone when there is no reason for the code.
QString transferError(CURLcode code, const QString &libraryText);
