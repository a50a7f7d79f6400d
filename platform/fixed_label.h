#pragma once
#include <QFont>
#include <QHash>
#include <QLabel>
#include <memory>

class QTextLayout;

// A one-line label whose width never follows its text, so the text never
// moves what stands beside it. A text too long for it is drawn cut with "…"; its tooltip then shows the
// whole text, which text() keeps.
class TFixedLabel : public QLabel
{
    Q_OBJECT
public:
    TFixedLabel(const QString &text, int width, QWidget *parent = nullptr);
    // As wide as its layout makes it: the text never asks for more.
    TFixedLabel(const QString &text, QWidget *parent = nullptr);
    // The text as drawn.
    QString shownText() const;
    // The width at which this text is drawn whole.
    int widthFor(const QString &text) const;

protected:
    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    QRect textRect() const;

private:
    struct Shown
    {
        QString text;
        std::shared_ptr<QTextLayout> line; // laid out at its first paint
    };
    Shown &shown() const;

    // Texts as cut to the width and font they were last cut for, and laid out:
    // a value shown again (cleared and looked up again with each QSO) is
    // neither measured nor shaped again.
    mutable QHash<QString, Shown> m_shown;
    mutable int m_shownWidth = -1;
    mutable QFont m_shownFont;
};
