#pragma once
#include <QString>
#include <optional>

// The fields of one "DX de" line of a cluster node, blanks removed from all
// but the comment. A field the line is too short for is empty.
struct SpotLine
{
    QString spotter;
    QString frequency; // kHz as the node sent it
    QString call;
    QString comment;   // at most 30 characters, as received
    QString time;      // "hhmm"
};

// Nothing for a line that does not start with "DX de" (any letter case).
// Nodes right-align the frequency and a long call pushes the columns right,
// so the fields are found by the words after the spotter's ":".
std::optional<SpotLine> parseSpotLine(const QString &line);
