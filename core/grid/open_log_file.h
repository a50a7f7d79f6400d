#pragma once
#include <QString>

// Path of the open log book's grid file; empty until a log book is opened.
extern QString rutagrd;
