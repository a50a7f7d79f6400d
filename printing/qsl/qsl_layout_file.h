#pragma once
#include <QString>
#include <QStringList>
#include <optional>

// printqsl.prt: the designer's controls, one value per line (line 0 first).
// 69 lines from the buttons' writers, 74 from the close writer.

inline constexpr int kLayoutButtonLines = 69;
inline constexpr int kLayoutCloseLines = 74;

enum class LayoutLine
{
    Number,  // a position, size, width or offset: empty or a whole number
    Text,    // note and free-field texts
    Flag,    // "-1" ticked, "0" not; any number, "True" or "False" read
    Choice,  // a list index
    Dots,    // a run of full stops, never read
    Picture, // the background picture's path
    Window   // a window position (close writer only)
};

LayoutLine layoutLine(int line);

// The settings file's name in the program folder.
QString layoutPath();

// A flag line as a truth value; nothing when it is not one.
std::optional<bool> layoutFlag(const QString &text);
// A choice or window line as a number; nothing when it is not one.
std::optional<int> layoutNumber(const QString &text);
QString layoutFlagText(bool ticked);

// Why a line cannot be applied; empty when it can.
QString layoutLineProblem(int line, const QString &text);

struct LayoutProblem
{
    int line = 0; // from 0, as the file counts them
    QString reason;
};
// The first reason the file's lines are not a layout (too few, a bad value).
std::optional<LayoutProblem> firstLayoutProblem(const QStringList &lines);
// The message naming the file, the line (as a person counts them, from 1) and why.
QString layoutProblemText(const QString &path, const LayoutProblem &problem);

// A picture path that one Windows-1252 line can hold; the reason when not.
QString pictureLineProblem(const QString &path);
