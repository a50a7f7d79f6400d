#pragma once
#include <QPlainTextEdit>
#include <QStringList>

// A multi-line text box addressed by lines, as hidden memos hold file images.
// Lines() gives back exactly the lines put in with SetLines(), whatever
// characters they hold.
class TMemo : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit TMemo(QWidget *parent = nullptr);

    QStringList Lines() const;
    void SetLines(const QStringList &lines);
    int LineCount() const;
    // A missing line reads as the empty text.
    QString Line(int index) const;
    // Writes outside the lines are ignored.
    void SetLine(int index, const QString &text);
    void Clear();

private:
    // The lines are kept beside the text so that an empty memo and one empty
    // line stay different, every character stays as it was put in, and reads
    // cost nothing.
    QStringList m_lines;
    bool m_settingText = false;
};
